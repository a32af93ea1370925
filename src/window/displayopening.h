#ifndef DISPLAYOPENING_H
#define DISPLAYOPENING_H

// The window needs a display. Where Qt finds none it can open, it would
// abort (exit status 134) with advice to reinstall; instead the program says
// in one line on standard error that it cannot open a display, and why,
// and that --compare needs none, and exits with status 1.
//
// Lives around the application object's construction: Qt's messages meanwhile
// are held back, and come out as usual once the display is open.
class DisplayOpening
{
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    // The application object exists: Qt's held messages go out now.
    void opened();
};

#endif // DISPLAYOPENING_H
