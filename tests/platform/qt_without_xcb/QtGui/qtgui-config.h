// Qt's configuration of this machine, but for a Qt built without X11 (xcb):
// the platform layer must compile against such a Qt as well.
#include_next <QtGui/qtgui-config.h>
#undef QT_FEATURE_xcb
#define QT_FEATURE_xcb -1
