#pragma once
// The web build's stand-in for the desktop's GL loader: a WebGL 2 context is OpenGL ES 3.0,
// whose entry points emscripten links directly. Only the web build has this folder on its
// include path.
#include <GLES3/gl3.h>
