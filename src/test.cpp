#include "stringmatcher.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *window = new StringMatcher(nullptr);
    window->show();
    const int status = app.exec();
    delete window;
    return status;
}
