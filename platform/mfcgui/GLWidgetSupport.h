#pragma once
// Whether GL widgets (QOpenGLWidget) can be shown at all. Qt puts a GL
// widget's picture into its window only on the platforms that compose GL
// into windows (X, Wayland, EGL on the full screen), and only where a GL
// context can be made. Elsewhere (the offscreen and minimal platforms, an X
// server without GLX or EGL) Qt warns that it failed to make a context and
// then ends the program with a crash of its own the first time the window
// holding the widget is painted, even when the widget is hidden; so the
// programs ask before they make one.

#include <QSurfaceFormat>

// True when the application's platform composes GL widgets and a context
// of the format can be made and made current (on an offscreen surface,
// released again). Needs the application object.
bool CanShowGLWidgets(const QSurfaceFormat& format);
