#include "vehicle/Character.h"

void Character::Describe(platform::Fields& f) {
  f.Field("levelCharacter", levelCharacter);
  f.Field("findKey", findKey);
}
