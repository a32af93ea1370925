#ifndef CONSOLECAPTURE_H
#define CONSOLECAPTURE_H

#include <QString>

#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

// Ways to take std::cerr and std::cout over while an object lives. Each gives
// the streams their own buffers back in its destructor, so a failing check
// that returns early cannot leave the console pointed at a dead buffer.

// Swallows whatever is written to it, keeping nothing: a 256 MiB echo costs
// no memory.
class DiscardBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char *, std::streamsize count) override { return count; }
};

// Points std::cerr and std::cout at the given buffers.
class ConsoleRedirect
{
public:
    ConsoleRedirect(std::streambuf *err, std::streambuf *out)
        : oldErr(std::cerr.rdbuf(err)), oldOut(std::cout.rdbuf(out))
    {
    }
    explicit ConsoleRedirect(std::streambuf *both) : ConsoleRedirect(both, both) {}
    ~ConsoleRedirect()
    {
        std::cerr.rdbuf(oldErr);
        std::cout.rdbuf(oldOut);
    }
    ConsoleRedirect(const ConsoleRedirect &) = delete;
    ConsoleRedirect &operator=(const ConsoleRedirect &) = delete;

private:
    std::streambuf *oldErr;
    std::streambuf *oldOut;
};

// Sends std::cerr and std::cout nowhere.
class ConsoleSilence
{
private:
    DiscardBuffer discard; // declared first: it must outlive the redirect
    ConsoleRedirect redirect{&discard};
};

// Holds what is written to one standard stream. onFlush runs at every flush,
// which on the unit-buffered standard error means during every write, so a
// test can act in the middle of a search.
class StreamCapture : public std::stringbuf
{
public:
    explicit StreamCapture(std::ostream &stream) : stream(stream), previous(stream.rdbuf(this)) {}
    ~StreamCapture() override { stream.rdbuf(previous); }
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;

    // Bytes as written: Latin-1 keeps one character per byte.
    QString text() const
    {
        const std::string bytes = str();
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }

    // The bytes written so far, which are then forgotten.
    std::string take()
    {
        std::string bytes = str();
        str(std::string());
        return bytes;
    }

    std::function<void()> onFlush;

protected:
    int sync() override
    {
        if (onFlush)
            onFlush();
        return 0;
    }

private:
    std::ostream &stream;
    std::streambuf *previous;
};

// What an action wrote to std::cerr and to std::cout, as Latin-1 text.
struct ConsoleText
{
    QString err;
    QString out;
};

template <typename Action>
ConsoleText consoleTextOf(Action &&action)
{
    StreamCapture err(std::cerr);
    StreamCapture out(std::cout);
    action();
    return {err.text(), out.text()};
}

// Holds what is written to std::cerr and to std::cout, each on its own.
class ConsoleCapture
{
public:
    std::string takeErr() { return err.take(); }
    std::string takeOut() { return out.take(); }

private:
    StreamCapture err{std::cerr};
    StreamCapture out{std::cout};
};

#endif // CONSOLECAPTURE_H
