#pragma once
// Measures how much of the scene's grass is cut: sums the uncut points of every field each
// physics step, drives the level progress bar, and drops the scene's key once the share
// `finalyPersent` of all points is cut. It sits on the vehicle's object beside the
// Character, whose saved key stops a second key from dropping.
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/scene/Template.h"

class Character;
class GrassDrawer;

class ZoneController : public platform::Behaviour {
 public:
  std::vector<platform::Ref<GrassDrawer>> grasses;
  int totalCountNum = 0;
  platform::AssetRef<platform::Template> keyPrefab;
  float finalyPersent = 60;
  int countNeedFinaly = 0;
  bool keyCreated = false;

  // The field with the highest grass level (the first of equals); null without fields.
  GrassDrawer* MaxLevelGrass() const;
  // Spawns the key over the field with the most uncut points and marks it dropped.
  void GenerateKey();

  // The number of uncut points at or below which the key is due: the total less the cut
  // share rounded up, evaluated in 32-bit floats (divide, then multiply by the total).
  // Never below 0, so a share above 100 still lets the key drop once all is cut.
  static int CountNeedFinaly(float finalyPersent, int total);

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  bool CarriesKey() const;

  platform::Ref<Character> character_;
  // Set when the first frame found no point at all: nothing can be cut, so no key is due.
  bool nothingToCut_ = false;
};
