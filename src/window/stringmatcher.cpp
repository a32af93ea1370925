#include "stringmatcher.h"
#include "mytextedit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <iterator>
#include <new>

namespace {

const char messagePlaceholder[] =
    "Please input Message to be searched through, or press the \"MBrowse\" button.";
const char patternPlaceholder[] =
    "Please input the pattern string to be searched for, or press the \"PBrowse\" button.";
const char patternPlaceholderHint[] =
    "\nThe last option used decides what text is used (file or text box).";

// Two line feeds and two rows of 69 copies of the character, 142 characters.
std::string banner(char c)
{
    const std::string row(69, c);
    return "\n\n" + row + '\n' + row + '\n';
}

template <typename Widget>
Widget *place(Widget *widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

} // namespace

StringMatcher::StringMatcher(QWidget *)
    : QWidget(nullptr)
{
    setMinimumSize(500, 700);
    setMaximumSize(500, 700);
    createWidgets();
    setKeyboardOrder();
    connectSignals();
    nameForAssistiveTools();
    addShortcuts();
    messageBox->setName("message");
    patternBox->setName("pattern");
    naiveBanner = banner('=');
    knuthBanner = banner('+');
    boyerBanner = banner('-');
    showFigures();
}

// The count and the repeats hold their own share of the texts; they only
// have to stop. A count hears it within milliseconds, the repeats once the
// run under way has ended. The added windows go first, and with them their
// jobs, so that stopping the count starts none of theirs that waited; the
// queue outlives them.
StringMatcher::~StringMatcher()
{
    growthWindow.reset();
    stepsDialog.reset();
    workQueue.forget(&countedAlgorithm);
    workQueue.forget(&repeatedAlgorithm);
}

// Creation order is the focus and stacking order.
void StringMatcher::createWidgets()
{
    resultsLabel = place(new QLabel(QStringLiteral("Results (Displayed after the algorithm finishes): "), this), 20, 560, 400, 20);
    naiveHeading = place(new QLabel(QStringLiteral("Naive/Brute Force"), this), 20, 600, 150, 20);
    knuthHeading = place(new QLabel(QStringLiteral("Knuth Morris Pratt"), this), 170, 600, 150, 20);
    boyerHeading = place(new QLabel(QStringLiteral("Boyer/Horspool"), this), 345, 600, 150, 20);
    naiveResult = place(new QLabel(this), 20, 630, 140, 40);
    knuthResult = place(new QLabel(this), 170, 630, 140, 40);
    boyerResult = place(new QLabel(this), 345, 630, 140, 40);
    patternLabel = place(new QLabel(QStringLiteral("Pattern to Search For"), this), 290, 190, 200, 50);
    messageLabel = place(new QLabel(QStringLiteral("Message to Search"), this), 50, 190, 200, 50);
    messageBox = place(new myTextEdit(QLatin1String(messagePlaceholder), this), 30, 255, 200, 200);
    patternBox = place(new myTextEdit(QLatin1String(patternPlaceholder) + QLatin1String(patternPlaceholderHint), this), 260, 255, 200, 200);
    messageBox->setAttribute(Qt::WA_MouseTracking);
    patternBox->setAttribute(Qt::WA_MouseTracking);
    naiveButton = place(new QPushButton(QStringLiteral("Naive Search"), this), 10, 475, 150, 60);
    knuthButton = place(new QPushButton(QStringLiteral("Knuth Morris Search"), this), 170, 475, 150, 60);
    boyerButton = place(new QPushButton(QStringLiteral("Boyer/Horspool"), this), 330, 475, 150, 60);
    messageBrowse = place(new QPushButton(QStringLiteral("MBrowse"), this), 80, 225, 80, 30);
    patternBrowse = place(new QPushButton(QStringLiteral("PBrowse"), this), 320, 225, 80, 30);
    searchAllBox = place(new QCheckBox(QStringLiteral("Search for All Instances of String"), this), 100, 152, 400, 50);
    // Wider than the window: the window clips it at its right edge.
    introLabel = place(new QLabel(QStringLiteral("This program will take a message to search and a pattern to search for,\n"
                                     "and perform the search with one of 3 timed algorithms.\n"
                                     "It will then output the results to a file."), this),
                       22, 105, 500, 50);
    saveButton = place(new QPushButton(QStringLiteral("Save Recent\nSearches"), this), 378, 552, 100, 40);
    saveButton->setEnabled(false); // enabled once all three algorithms have run
}

// Tab follows the window as it reads, top to bottom and left to right, not
// the creation order; the message box still has the focus first, so that
// typing at once goes there.
void StringMatcher::setKeyboardOrder()
{
    QWidget *const order[] = {searchAllBox, messageBrowse, messageBox, patternBrowse, patternBox,
                              naiveButton, knuthButton, boyerButton, saveButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    messageBox->setFocus(Qt::OtherFocusReason);
}

void StringMatcher::connectSignals()
{
    connect(messageBox, SIGNAL(mouseExit(string)), this, SLOT(resetText(string)));
    connect(patternBox, SIGNAL(mouseExit(string)), this, SLOT(resetText(string)));
    connect(messageBox, SIGNAL(stringChanged()), this, SLOT(messageChange()));
    connect(patternBox, SIGNAL(stringChanged()), this, SLOT(patternChange()));
    connect(this, SIGNAL(searchingStarted()), messageBox, SLOT(searchStarted()));
    connect(this, SIGNAL(searchingStarted()), patternBox, SLOT(searchStarted()));
    connect(this, SIGNAL(searchingEnded()), patternBox, SLOT(searchFinished()));
    connect(this, SIGNAL(searchingEnded()), messageBox, SLOT(searchFinished()));
    connect(knuthButton, SIGNAL(clicked()), this, SLOT(startKnuthSearch()));
    connect(boyerButton, SIGNAL(clicked()), this, SLOT(startBoyerSearch()));
    connect(naiveButton, SIGNAL(clicked()), this, SLOT(startNaiveSearch()));
    connect(messageBrowse, SIGNAL(clicked()), this, SLOT(setOpenMessageFile()));
    connect(patternBrowse, SIGNAL(clicked()), this, SLOT(setOpenPatternFile()));
    connect(saveButton, SIGNAL(clicked()), this, SLOT(saveInformation()));
}

// What a screen reader says for each part. Labels, buttons and the check box
// are named by their texts; the heading is painted, so the window is given
// its text; each box is named by its label; each result label says whose
// result it shows, which its figures alone do not.
void StringMatcher::nameForAssistiveTools()
{
    setAccessibleName(QStringLiteral("String Searching Program"));
    messageBox->setAccessibleName(messageLabel->text());
    patternBox->setAccessibleName(patternLabel->text());
    naiveResult->setAccessibleName(QStringLiteral("Naive/Brute Force result"));
    knuthResult->setAccessibleName(QStringLiteral("Knuth Morris Pratt result"));
    boyerResult->setAccessibleName(QStringLiteral("Boyer/Horspool result"));
    saveButton->setAccessibleName(QStringLiteral("Save Recent Searches")); // one line, not two
}

void StringMatcher::resetText(string name)
{
    if (searchRunning)
        return;
    if (!messageEdited && name == "message")
        messageBox->setText(QLatin1String(messagePlaceholder));
    if (!patternEdited && name == "pattern")
        patternBox->setText(QLatin1String(patternPlaceholder));
}

void StringMatcher::messageChange()
{
    if (copyBoxText(messageBox, messageText, QStringLiteral("message")))
        messageEdited = true;
}

void StringMatcher::patternChange()
{
    if (copyBoxText(patternBox, patternText, QStringLiteral("pattern")))
        patternEdited = true;
}

// A copy of a large paste may not fit in memory; then, as for a load that
// does not fit, the stored text stays as it was and a warning says why.
bool StringMatcher::copyBoxText(myTextEdit *box, QString &text, const QString &which)
{
    try {
        takeText(text, box->toPlainText());
        return true;
    } catch (const std::bad_alloc &) {
        // The half-made copy is gone by now, so the warning has room.
        QMessageBox::warning(this, tr("Unable to copy"),
                             tr("Cannot copy the %1 from its box: %2").arg(which).arg(tr("not enough memory to hold the text")),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
}

// A text that differs from the stored one makes the figures of earlier
// searches belong to other texts, and any count or repeats of them moot. A
// box's text is compared, since a key that changes nothing still copies it.
void StringMatcher::takeText(QString &stored, QString text)
{
    if (text == stored)
        return;
    replaceText(stored, std::move(text));
    (&stored == &messageText ? messageFrom : patternFrom).clear(); // typed over any file
}

// A loaded text counts as another text unseen: comparing it with the stored
// one would add a third to the time of loading a large file.
void StringMatcher::replaceText(QString &stored, QString text)
{
    stored = std::move(text);
    ++textsVersion;
    stopWorker(tr("the text changed"));
    if (stepsDialog)
        stepsDialog->textsChanged(tr("the text changed"));
}

void StringMatcher::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void StringMatcher::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void StringMatcher::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QFont font(QStringLiteral("Impact"), 25);
    // Where Impact is missing, fontconfig maps it to "fantasy", which on many
    // systems is a symbol font; a condensed sans keeps the heading readable.
    font.setFamilies({QStringLiteral("Impact"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Nimbus Sans Narrow")});
    // Weight 1 on the old 0-99 scale, as the heading was designed.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    font.setLegacyWeight(1);
    QT_WARNING_POP
    font.setItalic(false);
    painter.setFont(font);
    painter.setPen(QPen(QBrush(Qt::darkGreen, Qt::SolidPattern), 100.0, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    painter.drawText(QPointF(75.0, 72.0), QStringLiteral("String Searching Program"));
}

// The added windows' jobs stop before the count and the repeats, so that
// stopping these starts none of theirs that waited.
void StringMatcher::closeEvent(QCloseEvent *event)
{
    if (stepsDialog) {
        stepsDialog->stopTracing(tr("the window was closed"));
        stepsDialog->close();
    }
    if (figuresWindow)
        figuresWindow->close();
    if (growthWindow)
        growthWindow->close(); // which stops its run
    stopWorker(tr("the window was closed"));
    QWidget::closeEvent(event);
}
