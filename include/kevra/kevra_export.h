#pragma once

#include <QtCore/qglobal.h>

// KEVRA_EXPORT marks the classes that the shared library exports. A program
// linking the static library gets KEVRA_STATIC from the CMake package or
// pkg-config; the library's own build sets KEVRA_BUILDING.
#if defined(KEVRA_STATIC)
#define KEVRA_EXPORT
#elif defined(KEVRA_BUILDING)
#define KEVRA_EXPORT Q_DECL_EXPORT
#else
#define KEVRA_EXPORT Q_DECL_IMPORT
#endif
