#pragma once
// The part of a grass field's local x/z plane that a world-space brush sphere can reach,
// bounded conservatively: the sphere pulled back through the field's matrix is an
// ellipsoid, and its shadow on local x/z an ellipse. Every point whose float distance test
// could pass lies inside, with a pad far wider than the float test's rounding.
#include "platform/core/Matrix4.h"
#include "platform/core/Vector3.h"

class GrassBrushShadow {
 public:
  // maxAbsCoordinate bounds the points' local coordinates (for the rounding pad). False
  // when no bound can be given (singular or nearly singular matrix, non-finite values):
  // the caller must then test every point.
  bool Compute(platform::Vector3 hit, float radius, const platform::Matrix4& localToWorld, double maxAbsCoordinate);

  // The bounding rectangle of the ellipse.
  double MinX() const { return box_[0]; }
  double MaxX() const { return box_[1]; }
  double MinZ() const { return box_[2]; }
  double MaxZ() const { return box_[3]; }

  // The local x range the ellipse covers over the band of local z in [zLo, zHi]; false
  // when it does not reach the band.
  bool XSpan(double zLo, double zHi, double& xLo, double& xHi) const;

 private:
  double qx_ = 0, qz_ = 0;  // the brush centre in local x/z
  double reach_ = 0;        // radius plus rounding pad, world units
  // The ellipse is {B u : |u| <= reach} with B the x and z rows of the inverse's linear
  // part; a = |Bx|^2, b = Bx.Bz, c = |Bz|^2.
  double a_ = 0, b_ = 0, c_ = 0;
  double padX_ = 0, padZ_ = 0;
  // Derived once per cut, as the walk asks for every cell row.
  double zReach_ = 0, slope_ = 0, inverseC_ = 0, across_ = 0;
  double box_[4] = {};
};
