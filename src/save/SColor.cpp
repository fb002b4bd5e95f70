/*
 * Joins the four channels in r, g, b, a order, leaving number formatting to FloatText.
 */
#include "save/SColor.h"

#include "save/FloatText.h"

namespace SerializableTypes {

std::string SColor::ToString() const {
  return "[" + FloatText::Format(r) + ", " + FloatText::Format(g) + ", " + FloatText::Format(b) + ", " +
         FloatText::Format(a) + "]";
}

}  // namespace SerializableTypes
