/*
 * Writes a trace as one JSON document, piece by piece, so that its steps need not be held together
 * in memory. JsonTrace writes the outer brackets, commas and line ends by hand and leaves the
 * values to QJsonDocument, which escapes their text. The calls must come as start, then for each
 * algorithm begin, take for its steps and end, and last finish: each goes on where the one before
 * stopped, and the counts of steps and algorithms decide on the commas. Positions are written
 * counted from 1, lengths, shifts and table entries as they are.
 */
#include "tracejson.h"
#include "tracewords.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int indentPerLevel = 4;

// The items of list as QJsonDocument writes them, compact, without the
// brackets around them.
QByteArray itemsText(const QJsonArray &list)
{
    const QByteArray text = QJsonDocument(list).toJson(QJsonDocument::Compact);
    // Just the outer brackets go: [1,[2,3]] gives 1,[2,3], and an empty list gives nothing.
    return text.mid(1, text.size() - 2);
}

// A value as QJsonDocument writes it: a document holds only an object or a
// list, so the value goes in a list of its own.
QByteArray valueText(const QJsonValue &value)
{
    return itemsText(QJsonArray{value});
}

QByteArray indent(int depth)
{
    return QByteArray(depth * indentPerLevel, ' ');
}

// A member at depth, its key and colon: its value follows, whole or as it
// comes.
QByteArray keyOf(const char *key, int depth)
{
    // key is written as it stands, unescaped, so it must hold no quote, backslash or control
    // character.
    return indent(depth) + '"' + key + "\": ";
}

QByteArray member(const char *key, const QJsonValue &value, int depth)
{
    return keyOf(key, depth) + valueText(value);
}

// Picks the table by which of the trace's optionals is set, the first one in this order. Where
// none is, the value is JSON null, so that the table member is there in any case.
QJsonValue jsonTable(const SearchTrace &trace)
{
    if (trace.failure) {
        QJsonArray failure;
        for (const qint64 entry : *trace.failure)
            failure.append(entry);
        return QJsonObject{{QStringLiteral("failure"), failure}};
    }
    if (trace.shift) {
        QJsonArray shift;
        // Pairs in a list, since the keys of a JSON object can only be text: byte 65 with entry 3
        // becomes [65,3].
        for (const auto &[byte, entry] : trace.shift->entries)
            shift.append(QJsonArray{byte, entry});
        return QJsonObject{{QStringLiteral("shift"), shift}, {QStringLiteral("default"), trace.shift->defaultShift}};
    }
    if (trace.boyerMoore) {
        QJsonArray badCharacter;
        for (const auto &[unit, entry] : trace.boyerMoore->badCharacter)
            badCharacter.append(QJsonArray{int(unit), entry});
        QJsonArray goodSuffix;
        for (const qint64 entry : trace.boyerMoore->goodSuffix)
            goodSuffix.append(entry);
        return QJsonObject{{QStringLiteral("bad_character"), badCharacter},
                           {QStringLiteral("default"), trace.boyerMoore->defaultShift},
                           {QStringLiteral("good_suffix"), goodSuffix}};
    }
    if (trace.rabinKarp) {
        const RabinKarpFigures &figures = *trace.rabinKarp;
        return QJsonObject{{QStringLiteral("radix"), figures.radix},
                           {QStringLiteral("modulus"), figures.modulus},
                           {QStringLiteral("pattern_hash"), figures.patternHash},
                           {QStringLiteral("high_order"), figures.highOrder}};
    }
    return QJsonValue::Null;
}

// The positions of the matches, counted from 1, a thousand at a time so
// that hundreds of thousands of them are never held twice over.
void writeMatches(TraceOutput &out, const QList<qint64> &matches)
{
    constexpr qsizetype perPiece = 1000;
    // 2500 matches go out as pieces of 1000, 1000 and 500, with a comma before the second and the
    // third. Without matches nothing is written, and the brackets around the call stay empty.
    for (qsizetype from = 0; from < matches.size(); from += perPiece) {
        QJsonArray positions;
        for (qsizetype i = from; i < qMin(matches.size(), from + perPiece); ++i)
            positions.append(matches.at(i) + 1);
        out << QByteArray(from == 0 ? "" : ",") << itemsText(positions);
    }
}

// The unequal pair a move read: the message's unit at its position and the
// pattern's at its own, positions counted from 1.
void insertUnequalPair(QJsonObject &object, const TraceMove &move)
{
    object.insert(QStringLiteral("position"), move.messagePosition + 1);
    // Units go out as numbers, so that half a surrogate pair, which is no valid text alone, still
    // comes through.
    object.insert(QStringLiteral("unit"), int(move.unit));
    object.insert(QStringLiteral("pattern_position"), move.patternPosition + 1);
    object.insert(QStringLiteral("pattern_unit"), int(move.patternUnit));
}

} // namespace

QJsonObject jsonMove(const SearchTrace &trace, const TraceMove &move)
{
    QJsonObject object{{QStringLiteral("kind"), TraceWords::kindName(move.kind)}, {QStringLiteral("by"), move.by}};
    // A kind brings the figures its own rule read. matched, kept and the shifts go out unchanged,
    // while positions gain 1. With no default case, a compiler can warn of a kind added but not
    // handled here.
    switch (move.kind) {
    case TraceMove::Kind::ByFailure:
        object.insert(QStringLiteral("matched"), move.matched);
        object.insert(QStringLiteral("kept"), move.kept);
        break;
    case TraceMove::Kind::ByShift:
        object.insert(QStringLiteral("position"), move.lastPosition + 1);
        object.insert(QStringLiteral("unit"), int(move.unit));
        object.insert(QStringLiteral("byte"), int(move.byte));
        object.insert(QStringLiteral("entry"), move.entry);
        break;
    // Both shifts are written whichever rule made the move, so that a reader of the output can
    // follow the choice.
    case TraceMove::Kind::BadCharacter:
    case TraceMove::Kind::GoodSuffix:
    case TraceMove::Kind::BothRules:
        object.insert(QStringLiteral("matched"), move.matched);
        insertUnequalPair(object, move);
        object.insert(QStringLiteral("entry"), move.entry);
        object.insert(QStringLiteral("bad_character"), move.badCharacterShift);
        object.insert(QStringLiteral("good_suffix"), move.goodSuffixShift);
        break;
    case TraceMove::Kind::AfterMatch:
        object.insert(QStringLiteral("matched"), move.matched);
        object.insert(QStringLiteral("good_suffix"), move.goodSuffixShift);
        break;
    case TraceMove::Kind::WindowMatches:
        object.insert(QStringLiteral("matched"), move.matched);
        break;
    case TraceMove::Kind::SpuriousHit:
        object.insert(QStringLiteral("matched"), move.matched);
        insertUnequalPair(object, move);
        break;
    case TraceMove::Kind::End:
        // Knuth-Morris-Pratt's search ends with the characters it matched last.
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt)
            object.insert(QStringLiteral("matched"), move.matched);
        break;
    // The hashes the rule read are the step's own.
    case TraceMove::Kind::HashesDiffer:
    case TraceMove::Kind::ByOne:
    case TraceMove::Kind::FirstMatch:
        break;
    }
    return object;
}

QJsonObject jsonStep(const SearchTrace &trace, const TraceStep &step)
{
    QJsonArray compared;
    for (const TracedComparison &c : step.compared) {
        compared.append(QJsonObject{
            {QStringLiteral("message"), c.messageIndex + 1},
            {QStringLiteral("pattern"), c.patternIndex + 1},
            {QStringLiteral("equal"), c.equal},
            {QStringLiteral("on"), c.onByte ? QStringLiteral("byte") : QStringLiteral("unit")},
        });
    }
    // next is null where no alignment follows; a 0-based 4 is written as 5. QJsonObject keeps its
    // keys sorted, so the order here is not the order printed.
    QJsonObject object{
        {QStringLiteral("alignment"), step.alignment + 1},
        {QStringLiteral("compared"), compared},
        {QStringLiteral("match"), step.match},
        {QStringLiteral("next"), step.next ? QJsonValue(*step.next + 1) : QJsonValue::Null},
        {QStringLiteral("move"), jsonMove(trace, step.move)},
        {QStringLiteral("why"), TraceWords::why(trace, step)},
    };
    // Rabin-Karp compares its hashes at every alignment, and characters only
    // where they are equal.
    if (trace.algorithm == SearchAlgorithm::RabinKarp) {
        object.insert(QStringLiteral("hash"), QJsonObject{{QStringLiteral("window"), step.move.windowHash},
                                                          {QStringLiteral("pattern"), step.move.patternHash}});
    }
    return object;
}

JsonTrace::JsonTrace(const TracedTexts &texts, TraceOutput &out) : TraceWriter(texts, out) {}

void JsonTrace::start()
{
    out << QByteArray("{\n") << member("message_length", texts.message.size(), 1) << QByteArray(",\n")
        << member("pattern_length", texts.pattern.size(), 1) << QByteArray(",\n")
        << member("mode", QLatin1String(namesOf(texts.mode).programName), 1) << QByteArray(",\n")
        << keyOf("algorithms", 1) << QByteArray("[");
}

void JsonTrace::begin(const SearchTrace &traced)
{
    // take gets no trace of its own but needs the algorithm, so a copy is kept. The table must be
    // filled in by now; the counts and matches are read later, from what end is given.
    trace = traced;
    steps = 0;
    // The comma goes before an algorithm's object, not after it: JSON allows none after the last
    // item, and begin cannot know whether another follows.
    out << QByteArray(algorithms == 0 ? "\n" : ",\n") << indent(2) << QByteArray("{\n")
        << member("name", QString::fromLatin1(namesOf(trace.algorithm).programName), 3) << QByteArray(",\n")
        << member("table", jsonTable(trace), 3) << QByteArray(",\n") << keyOf("steps", 3) << QByteArray("[");
    ++algorithms;
}

bool JsonTrace::take(const TraceStep &step)
{
    // A step stays on one line whatever its texts hold, as line ends inside them are escaped.
    out << QByteArray(steps == 0 ? "\n" : ",\n") << indent(4)
        << QJsonDocument(jsonStep(trace, step)).toJson(QJsonDocument::Compact);
    ++steps;
    return out.ok();
}

void JsonTrace::end(const SearchTrace &traced)
{
    // Without steps the list closes at once as []; otherwise its bracket goes on a new line, 12
    // spaces in, level with the key.
    out << (steps == 0 ? QByteArray("]") : QByteArray("\n") + indent(3) + ']') << QByteArray(",\n")
        << member("comparisons", traced.comparisons, 3) << QByteArray(",\n");
    if (traced.algorithm == SearchAlgorithm::RabinKarp) {
        out << member("hash_comparisons", traced.hashComparisons, 3) << QByteArray(",\n")
            << member("spurious_hits", traced.spuriousHits, 3) << QByteArray(",\n");
    }
    out << member("complete", traced.complete, 3) << QByteArray(",\n") << keyOf("matches", 3) << QByteArray("[");
    writeMatches(out, traced.matches);
    // No line end follows the brace: the next begin, or finish, writes what comes after it.
    out << QByteArray("]\n") << indent(2) << QByteArray("}");
}

void JsonTrace::finish()
{
    out << (algorithms == 0 ? QByteArray("]\n}\n") : QByteArray("\n") + indent(1) + QByteArray("]\n}\n"));
}
