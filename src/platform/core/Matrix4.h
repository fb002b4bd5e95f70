#pragma once
// 4x4 float matrix, column-major (m[col][row]) as GL expects it; points are columns.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

struct Matrix4 {
  float m[4][4] = {};  // m[column][row]

  static Matrix4 Zero() { return {}; }
  static Matrix4 Identity();
  static Matrix4 Translate(Vector3 t);
  static Matrix4 Scale(Vector3 s);
  static Matrix4 Rotate(Quaternion q);
  // Translation * rotation * scale: the local-to-parent matrix of a placement.
  static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Right-handed view projection into GL clip space (z in -1..1); fovY in degrees.
  static Matrix4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

  float& At(int row, int col) { return m[col][row]; }
  float At(int row, int col) const { return m[col][row]; }

  Matrix4 operator*(const Matrix4& o) const;
  // Affine transform of a point (rotation, scale and translation; the bottom row is ignored).
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Full projective transform with the divide by w.
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  Matrix4 Inverse() const;
  const float* Data() const { return &m[0][0]; }
};

}  // namespace platform
