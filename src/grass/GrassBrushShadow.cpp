#include "grass/GrassBrushShadow.h"

#include <algorithm>
#include <cmath>

bool GrassBrushShadow::Compute(platform::Vector3 hit, float radius, const platform::Matrix4& m,
                               double maxAbsCoordinate) {
  // World = A * local + t, with A the upper 3x3 of the column-major matrix. The inverse is
  // taken in double so its own error is negligible next to the float test's.
  double a[3][3];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) a[row][col] = m.m[col][row];
  const double t[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
  double inv[3][3];
  inv[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  inv[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  inv[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  inv[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  inv[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  inv[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  inv[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  inv[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  inv[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  const double det = a[0][0] * inv[0][0] + a[0][1] * inv[1][0] + a[0][2] * inv[2][0];
  if (!std::isfinite(det) || det == 0) return false;
  double normA = 0, normInv = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      inv[r][c] /= det;
      normA += a[r][c] * a[r][c];
      normInv += inv[r][c] * inv[r][c];
    }
  normA = std::sqrt(normA), normInv = std::sqrt(normInv);
  if (!(normA * normInv < 1e7)) return false;  // too close to singular to trust the bound

  const double d[3] = {hit.x - t[0], hit.y - t[1], hit.z - t[2]};
  const double hitNorm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double tNorm = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
  // The float test errs by a few ulps (2^-24 each) of the magnitudes it adds up; 1e-5 of
  // them is over a hundred times that and costs nothing measurable.
  reach_ = radius + 1e-5 * (radius + hitNorm + tNorm + normA * maxAbsCoordinate * 1.7320508075688772) + 1e-30;
  const double* bx = inv[0];
  const double* bz = inv[2];
  qx_ = bx[0] * d[0] + bx[1] * d[1] + bx[2] * d[2];
  qz_ = bz[0] * d[0] + bz[1] * d[1] + bz[2] * d[2];
  a_ = bx[0] * bx[0] + bx[1] * bx[1] + bx[2] * bx[2];
  b_ = bx[0] * bz[0] + bx[1] * bz[1] + bx[2] * bz[2];
  c_ = bz[0] * bz[0] + bz[1] * bz[1] + bz[2] * bz[2];
  const double localPad = 1e-9 * (std::fabs(qx_) + std::fabs(qz_) + maxAbsCoordinate);
  padX_ = 1e-6 * reach_ * std::sqrt(a_) + localPad;
  padZ_ = localPad;
  zReach_ = reach_ * std::sqrt(c_) + padZ_;
  slope_ = b_ / c_;
  inverseC_ = 1 / c_;
  across_ = std::max(0.0, a_ - b_ * slope_);
  const double halfX = reach_ * std::sqrt(a_) + padX_, halfZ = zReach_;
  box_[0] = qx_ - halfX, box_[1] = qx_ + halfX;
  box_[2] = qz_ - halfZ, box_[3] = qz_ + halfZ;
  return std::isfinite(box_[0]) && std::isfinite(box_[1]) && std::isfinite(box_[2]) && std::isfinite(box_[3]);
}

bool GrassBrushShadow::XSpan(double zLo, double zHi, double& xLo, double& xHi) const {
  // The ellipse's chord at dz = z - qz is centred on (b / c) dz, half as wide as
  // sqrt((a - b^2 / c) (reach^2 - dz^2 / c)). Over a band the centre moves linearly and the
  // width peaks nearest dz = 0, so the band's ends and that peak bound the union of chords.
  const double d0 = std::max(zLo - qz_, -zReach_), d1 = std::min(zHi - qz_, zReach_);
  if (d0 > d1) return false;
  const double dPeak = std::clamp(0.0, d0, d1);
  const double half = std::sqrt(across_ * std::max(0.0, reach_ * reach_ - dPeak * dPeak * inverseC_)) + padX_;
  xLo = qx_ + std::min(slope_ * d0, slope_ * d1) - half;
  xHi = qx_ + std::max(slope_ * d0, slope_ * d1) + half;
  return true;
}
