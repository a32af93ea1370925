// Renders the window as it looks at start into a PNG file, for the README:
//     build/tools/stringsearch-screenshot docs/window.png
// Needs no display: without one named, it renders offscreen.

#include "picturefile.h"
#include "stringmatcher.h"

int main(int argc, char **argv)
{
    renderOffscreenByDefault();
    QApplication app(argc, argv);
    const QString path = outputPath("stringsearch-screenshot");
    if (path.isEmpty())
        return 2;

    StringMatcher window;
    window.show();
    QApplication::processEvents();
    return savePicture(window.grab(), path);
}
