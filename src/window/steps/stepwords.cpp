#include "stepwords.h"

QString cellGlyph(QChar c)
{
    switch (c.unicode()) {
    case ' ':
        return QStringLiteral("\u2423"); // open box
    case '\n':
        return QStringLiteral("\u21b5"); // downwards arrow with corner leftwards
    case '\r':
        return QStringLiteral("\u240d");
    case '\t':
        return QStringLiteral("\u21e5"); // rightwards arrow to bar
    default:
        break;
    }
    if (c.isSurrogate())
        return QStringLiteral("\ufffd");
    if (!c.isPrint() || c.isSpace())
        return QStringLiteral("\u00b7");
    return QString(c);
}
