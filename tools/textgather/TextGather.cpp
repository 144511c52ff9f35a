/*
 * Gathers the translatable texts of a Qt program from its forms and C++ sources, and merges them
 * into a set of numbered ini files. gatherTree() finds the files, hands forms to an XML reader and
 * sources to a small tokenizer and scanner, and collects everything in one Gathered. Texts from
 * tr() wait in a shared list until each source has been scanned, because their context depends on
 * classes that another file may declare. updateTranslations() then compares the result with
 * src-sjis.ini and its transNN.ini files, where entry n of a section is the same text in each
 * file, so they have to be renumbered and written together.
 */
#include "TextGather.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>

namespace textgather {

// One character in these ranges is enough: CJK punctuation and kana, ideographs, or the full-width
// and half-width forms. So "OK" typed in ASCII gives false, but the same word in full-width
// letters (U+FF2F, U+FF2B) gives true. The loop sees UTF-16 units, so an ideograph stored as a
// surrogate pair does not count by itself.
bool hasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff)
            || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// The first message with a given text wins, and its place in the source is the one reported. Later
// ones are dropped without a trace, so the order in which files are gathered decides what "where"
// says.
void Gathered::add(const Message& m)
{
    for (const Message& have : messages)
        if (have.sameText(m))
            return;
    messages << m;
}

// ---- forms ------------------------------------------------------------------

void gatherForm(const QString& path, Gathered& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.warnings << path + QStringLiteral(": cannot be read");
        return;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QStringList properties; // names of the open property and attribute elements
    // atEnd() also becomes true on a parse error, so a broken form ends the loop early; the texts
    // found up to that point stay in the result and the error is added as a warning below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("property") || name == QLatin1String("attribute")) {
                // A stack, since these elements can nest; the name on top is the one a string
                // belongs to. An element without a name attribute still pushes an empty entry, so
                // that its end tag removes its own entry and not the parent's.
                properties << xml.attributes().value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("class") && context.isEmpty() && properties.isEmpty()) {
                // Only the first class element outside a property names the form. Later ones, such
                // as those that describe custom widgets, find the context already set and leave it
                // alone.
                context = xml.readElementText().trimmed();
            } else if (name == QLatin1String("string")) {
                // Attributes and line number have to be taken before readElementText(), which
                // moves the reader on to the end tag of the string.
                const QXmlStreamAttributes a = xml.attributes();
                const bool notr = a.value(QLatin1String("notr")) == QLatin1String("true");
                Message m;
                m.context = context;
                m.hasComment = a.hasAttribute(QLatin1String("comment"));
                m.comment = a.value(QLatin1String("comment")).toString();
                m.where = QStringLiteral("%1:%2").arg(path).arg(xml.lineNumber());
                m.source = xml.readElementText();
                // Object names and style sheets are stored as strings too, but nobody reads them
                // on screen, so they are left out, as are strings marked notr and empty ones.
                const QString property = properties.isEmpty() ? QString() : properties.last();
                if (!notr && !m.source.isEmpty() && property != QLatin1String("objectName")
                    && property != QLatin1String("styleSheet"))
                    out.add(m);
            }
        } else if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if ((name == QLatin1String("property") || name == QLatin1String("attribute")) && !properties.isEmpty())
                properties.removeLast();
        }
    }
    if (xml.hasError())
        out.warnings << QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
}

// ---- sources ----------------------------------------------------------------

namespace {

// The scanner's view of a source: text holds the decoded value for Str, without quotes or prefix,
// and the spelling for the other kinds. Character literals are filed under Num, so code that looks
// for strings or punctuation passes over them.
struct Tok {
    enum Kind { Id, Str, Num, Pun } kind;
    QString text;
    int line;
};

QString decodeEscape(const QString& s, int& i)
{
    // s[i] is the character after the backslash; i ends on the last one used.
    const QChar c = s.at(i);
    switch (c.unicode()) {
    case 'n': return QStringLiteral("\n");
    case 't': return QStringLiteral("\t");
    case 'r': return QStringLiteral("\r");
    case '0': return QString(QChar(0));
    case 'x': {
        int j = i + 1;
        while (j < s.size() && QStringLiteral("0123456789abcdefABCDEF").contains(s.at(j)))
            ++j;
        const uint v = s.mid(i + 1, j - i - 1).toUInt(nullptr, 16);
        i = j - 1;
        return QString(QChar(v));
    }
    case 'u': {
        const uint v = s.mid(i + 1, 4).toUInt(nullptr, 16);
        i += 4;
        return QString(QChar(v));
    }
    // Quotes and backslashes stand for themselves.
    default: return QString(c);
    }
}

// Reduces a source to what the scanner needs. Comments and preprocessor lines leave no tokens, so
// macro definitions are not seen, while the code in both branches of an #if is. Line numbers are
// counted through everything that is skipped, since warnings and messages quote them.
QList<Tok> tokenize(const QString& s)
{
    QList<Tok> toks;
    int line = 1;
    // True until the first token of a line; white space and block comments do not clear it. It
    // lets an indented # start a directive but keeps a # later in the line as punctuation.
    bool lineStart = true;
    const int n = s.size();
    auto isIdChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('/')) {
            // Stops on the line break without consuming it, so that the branch at the top counts
            // the line and sets lineStart.
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed runs to the end of the text.
            const int stop = end < 0 ? n : end + 2;
            line += s.mid(i, stop - i).count(QLatin1Char('\n'));
            i = stop;
            continue;
        }
        if (c == QLatin1Char('#') && lineStart) {
            while (i < n && s.at(i) != QLatin1Char('\n')) {
                // A backslash before the line break continues the directive, so the break is
                // skipped and counted here instead of ending the loop.
                if (s.at(i) == QLatin1Char('\\') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n')) {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        // String literals with their prefixes (u8"", L"", R"(...)").
        int p = i;
        // Looks ahead over at most three prefix letters, enough for u8R. Unless a quote follows, p
        // is simply discarded and the same characters are read again from i as an identifier, so a
        // name such as Label is not cut up.
        while (p < n && p - i < 3 && (s.at(p) == QLatin1Char('u') || s.at(p) == QLatin1Char('U')
                                      || s.at(p) == QLatin1Char('L') || s.at(p) == QLatin1Char('8')
                                      || s.at(p) == QLatin1Char('R')))
            ++p;
        if (p < n && s.at(p) == QLatin1Char('"')) {
            const QString prefix = s.mid(i, p - i);
            const bool prefixOk = prefix.isEmpty() || prefix == QLatin1String("u8") || prefix == QLatin1String("u")
                                  || prefix == QLatin1String("U") || prefix == QLatin1String("L")
                                  || prefix.endsWith(QLatin1Char('R'));
            if (prefixOk) {
                QString value;
                int j = p + 1;
                const int startLine = line;
                if (prefix.endsWith(QLatin1Char('R'))) {
                    // The raw string's own delimiter decides where it ends. For R"x(a)x" the text
                    // between the quote and the parenthesis is x, the closing mark becomes )x" and
                    // the value is a. Escapes are not decoded here.
                    const int open = s.indexOf(QLatin1Char('('), j);
                    const QString delim = QLatin1Char(')') + s.mid(j, open - j) + QLatin1Char('"');
                    const int close = s.indexOf(delim, open + 1);
                    value = s.mid(open + 1, close - open - 1);
                    line += value.count(QLatin1Char('\n'));
                    j = close + delim.size();
                } else {
                    while (j < n && s.at(j) != QLatin1Char('"')) {
                        if (s.at(j) == QLatin1Char('\\') && j + 1 < n) {
                            ++j;
                            // An escaped line break adds nothing to the value but still counts as
                            // a line. Any other escape is decoded, and decodeEscape() leaves j on
                            // its last character for the common ++j.
                            if (s.at(j) == QLatin1Char('\n'))
                                ++line;
                            else
                                value += decodeEscape(s, j);
                        } else {
                            value += s.at(j);
                        }
                        ++j;
                    }
                    ++j;
                }
                // Comments and line breaks leave no tokens, so pieces of a literal spread over
                // several lines meet here. Joining them gives the text the compiler sees, and lets
                // literal() rely on an argument being a single token. The line stays that of the
                // first piece.
                if (!toks.isEmpty() && toks.last().kind == Tok::Str)
                    toks.last().text += value; // adjacent literals are one
                else
                    toks << Tok{Tok::Str, value, startLine};
                i = j;
                continue;
            }
        }
        // Read as a unit so that a quote, brace or parenthesis inside a character literal neither
        // opens a string nor upsets the bracket counts.
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && s.at(j) != QLatin1Char('\'')) {
                if (s.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            toks << Tok{Tok::Num, s.mid(i, j + 1 - i), line};
            i = j + 1;
            continue;
        }
        if (isIdChar(c)) {
            int j = i;
            while (j < n && isIdChar(s.at(j)))
                ++j;
            toks << Tok{c.isDigit() ? Tok::Num : Tok::Id, s.mid(i, j - i), line};
            i = j;
            continue;
        }
        // Kept as one token so that a single ":" in a class head marks the start of the base list.
        if (c == QLatin1Char(':') && i + 1 < n && s.at(i + 1) == QLatin1Char(':')) {
            toks << Tok{Tok::Pun, QStringLiteral("::"), line};
            i += 2;
            continue;
        }
        // Kept as one token so that its ">" is not counted as a closing angle bracket by
        // classify().
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('>')) {
            toks << Tok{Tok::Pun, QStringLiteral("->"), line};
            i += 2;
            continue;
        }
        toks << Tok{Tok::Pun, QString(c), line};
        ++i;
    }
    return toks;
}

// What is needed to find a class's translation context, keyed by the bare class name and shared by
// all scanned files. classify() fills in the base and walk() the two macro fields, possibly from
// different files, so an entry may be incomplete until all scans are over.
struct ClassInfo {
    bool qobject = false;
    QString trContext; // Q_DECLARE_TR_FUNCTIONS
    // The last name component of the first base class: for ": public Ns::B, public C" it is B.
    QString base;
};

// A call of tr() whose context is its class's, resolved once every class
// is known.
struct TrCall {
    // The bare name of the class in whose scope tr() was called; trContext() turns it into the
    // context.
    QString cls;
    Message message;
    // The text was computed, so message is empty and only the context matters.
    bool open = false;
};

// A helper that translates its own argument in a fixed context.
struct Wrapper {
    QString context;
    bool isTr = false; // tr() of the class cls
    QString cls;
    int textParam = 0;     // the parameter that holds the text
    int commentParam = -1; // the parameter passed on as the comment
    QString comment;       // or a fixed comment
    bool hasComment = false;
};

// Scans one source file. Classes and tr() calls go to the containers passed in, which outlive the
// scanner, but the helpers it discovers are its own: a helper is recognised only in the file that
// defines it.
class SourceScanner {
public:
    SourceScanner(const QString& path, QHash<QString, ClassInfo>& classes, QList<TrCall>& trCalls, Gathered& out)
        : m_path(path), m_classes(classes), m_trCalls(trCalls), m_out(out)
    {
    }

    void scan(const QString& text)
    {
        m_t = tokenize(text);
        // The helpers that pass their argument on to the translation first
        // (a helper of a helper takes another round), then the texts.
        for (int round = 0; round < 4; ++round) {
            m_grown = false;
            walk(false);
            if (!m_grown)
                break;
        }
        walk(true);
    }

private:
    enum class Scope { Namespace, Class, Function, Block };
    // One open brace. cls is inherited by the blocks inside, so the top of the stack is enough to
    // tell the current class. fname stays empty for plain blocks and unnamed lambdas, which
    // parameterOwner() therefore passes over.
    struct Frame {
        Scope kind;
        QString cls;
        QString fname = {}; // a function's or lambda's name
        QStringList params = {}; // and its parameters' names
    };

    // Like isId(), accepts an index outside the token list and answers false, so callers can look
    // at i - 2 or i + 1 without checking the bounds first.
    bool isPun(int i, const char* p) const
    {
        return i >= 0 && i < m_t.size() && m_t.at(i).kind == Tok::Pun && m_t.at(i).text == QLatin1String(p);
    }
    bool isId(int i, const char* p = nullptr) const
    {
        return i >= 0 && i < m_t.size() && m_t.at(i).kind == Tok::Id && (!p || m_t.at(i).text == QLatin1String(p));
    }

    // Expects close to be on a ")" or "]" and counts only that kind of bracket on the way back.
    // Gives -1 if the opening one is not found.
    int matchingBack(int close) const
    {
        const QString c = m_t.at(close).text;
        const QString o = c == QLatin1String(")") ? QStringLiteral("(") : QStringLiteral("[");
        int depth = 0;
        for (int i = close; i >= 0; --i) {
            if (m_t.at(i).kind != Tok::Pun)
                continue;
            if (m_t.at(i).text == c)
                ++depth;
            else if (m_t.at(i).text == o && --depth == 0)
                return i;
        }
        return -1;
    }

    // The arguments of the call whose "(" is at open: token ranges.
    QList<QPair<int, int>> arguments(int open, int* close) const
    {
        // Each range runs from its first token up to, but not including, its second number. Only
        // commas at depth 1 separate, so f(a, g(b, c)) has two arguments; an empty pair of
        // parentheses gives no range. If the call is never closed, close ends up as the size of
        // the token list.
        QList<QPair<int, int>> args;
        int depth = 0, start = open + 1;
        int i = open;
        for (; i < m_t.size(); ++i) {
            const Tok& t = m_t.at(i);
            if (t.kind != Tok::Pun)
                continue;
            if (t.text == QLatin1String("(") || t.text == QLatin1String("[") || t.text == QLatin1String("{"))
                ++depth;
            else if (t.text == QLatin1String(")") || t.text == QLatin1String("]") || t.text == QLatin1String("}")) {
                if (--depth == 0) {
                    if (i > start)
                        args << qMakePair(start, i);
                    break;
                }
            } else if (t.text == QLatin1String(",") && depth == 1) {
                args << qMakePair(start, i);
                start = i + 1;
            }
        }
        if (close)
            *close = i;
        return args;
    }

    // The literal of an argument; null when it is no single literal.
    QString literal(const QPair<int, int>& a) const
    {
        // Null and empty mean different things to the callers: null is "not a literal", empty is
        // the literal "". The conversion of a null token text to an empty string keeps an empty
        // literal from looking like a computed argument.
        if (a.second - a.first == 1 && m_t.at(a.first).kind == Tok::Str)
            return m_t.at(a.first).text.isNull() ? QStringLiteral("") : m_t.at(a.first).text;
        return QString();
    }
    // Spellings of a null pointer passed as the comment, which mean that there is no comment
    // rather than one the code computes.
    bool isNullArgument(const QPair<int, int>& a) const
    {
        return a.second - a.first == 1
               && (m_t.at(a.first).text == QLatin1String("nullptr") || m_t.at(a.first).text == QLatin1String("0")
                   || m_t.at(a.first).text == QLatin1String("NULL"));
    }

    QString where(int i) const { return QStringLiteral("%1:%2").arg(m_path).arg(m_t.at(i).line); }

    // What the "{" at index i opens, from the tokens of its statement.
    Frame classify(int start, int brace) const
    {
        const QString enclosing = m_stack.isEmpty() ? QString() : m_stack.last().cls;
        // Inside a function every brace is a block of it (lambdas included).
        if (!m_stack.isEmpty() && (m_stack.last().kind == Scope::Function || m_stack.last().kind == Scope::Block))
            return {Scope::Block, enclosing};
        int angle = 0, paren = 0;
        int firstParen = -1;
        QString qualifier; // of the first "A::f(" of the statement
        // Goes through the statement from the left, and the first decisive token settles the
        // matter. Parentheses are only noted, because a function can be told apart from the rest
        // only once the whole statement has been seen.
        for (int i = start; i < brace; ++i) {
            const Tok& t = m_t.at(i);
            if (t.kind == Tok::Pun) {
                if (t.text == QLatin1String("<"))
                    ++angle;
                else if (t.text == QLatin1String(">"))
                    --angle;
                else if (t.text == QLatin1String("(")) {
                    if (paren == 0 && firstParen < 0)
                        firstParen = i;
                    // For "void A::f(int x) {" the token before the parenthesis is f and the ones
                    // before that are "::" and A, so the qualifier is A. Later parentheses, such
                    // as those of a constructor's initialiser list, do not replace it.
                    if (paren == 0 && qualifier.isEmpty()) {
                        int k = i - 1;
                        if (isPun(k - 1, "~"))
                            --k;
                        if (isId(k) && isPun(k - 1, "::") && isId(k - 2))
                            qualifier = m_t.at(k - 2).text;
                    }
                    ++paren;
                } else if (t.text == QLatin1String(")"))
                    --paren;
                else if ((t.text == QLatin1String("=") || t.text == QLatin1String("[")) && paren == 0 && firstParen < 0)
                    return {Scope::Block, enclosing};
                continue;
            }
            // Keywords inside parentheses or angle brackets do not describe this brace; without
            // this, the class in "template <class T>" would be taken for a class definition.
            if (paren || angle > 0)
                continue;
            if (t.text == QLatin1String("namespace") || (t.text == QLatin1String("extern") && i + 1 < brace
                                                          && m_t.at(i + 1).kind == Tok::Str))
                return {Scope::Namespace, QString()};
            // Tested before class and struct, since "enum class" contains both words and must not
            // be recorded as a class.
            if (t.text == QLatin1String("enum"))
                return {Scope::Block, enclosing};
            if ((t.text == QLatin1String("class") || t.text == QLatin1String("struct")) && firstParen < 0) {
                QString name;
                int j = i + 1;
                // The last identifier before the ":" is the name, so an export macro in front does
                // no harm: "class API Foo final : public Bar" gives Foo.
                for (; j < brace; ++j) {
                    const Tok& u = m_t.at(j);
                    if (u.kind == Tok::Pun && u.text == QLatin1String(":"))
                        break;
                    if (u.kind == Tok::Id && u.text != QLatin1String("final"))
                        name = u.text;
                }
                // Creates the entry even if there is no base, which is how trContext() later tells
                // a class of the program from one of Qt's. Walking the same file again arrives at
                // the same entry.
                ClassInfo& info = m_classes[name];
                for (++j; j < brace; ++j) {
                    const Tok& u = m_t.at(j);
                    if (u.kind == Tok::Id && u.text != QLatin1String("public") && u.text != QLatin1String("protected")
                        && u.text != QLatin1String("private") && u.text != QLatin1String("virtual")) {
                        // The first name is taken, then replaced by whatever follows a "::", which
                        // leaves the innermost part of a qualified base. The comma after it ends
                        // the search, so further bases are ignored.
                        if (info.base.isEmpty() || isPun(j - 1, "::"))
                            info.base = u.text;
                    }
                    if (u.kind == Tok::Pun && u.text == QLatin1String(",") && !info.base.isEmpty())
                        break;
                }
                return {Scope::Class, name};
            }
        }
        if (firstParen >= 0) // a function: "A::f(" names its class; "f(" stays in the class around it
            return {Scope::Function, qualifier.isEmpty() ? enclosing : qualifier};
        return {Scope::Block, enclosing};
    }

    // The class whose tr() a call at index i uses.
    QString classAt(int i) const
    {
        if (!m_stack.isEmpty() && (m_stack.last().kind == Scope::Function || m_stack.last().kind == Scope::Block))
            return m_stack.last().cls;
        // A constructor's initialiser list: the statement names the class.
        const Frame f = classify(m_statement, i);
        return f.cls;
    }

    // One pass over the tokens that keeps the stack of open braces and the start of the current
    // statement up to date. With collect false it only learns helpers and base classes; with
    // collect true it also records class macros, texts and warnings, so it must run that way
    // exactly once per file.
    void walk(bool collect)
    {
        m_stack.clear();
        m_statement = 0;
        for (int i = 0; i < m_t.size(); ++i) {
            const Tok& t = m_t.at(i);
            if (t.kind == Tok::Pun) {
                if (t.text == QLatin1String("{")) {
                    // classify() judges the brace by the frame currently on top, so the new frame
                    // may be pushed only afterwards.
                    Frame f = classify(m_statement, i);
                    header(i, f);
                    m_stack << f;
                    m_statement = i + 1;
                } else if (t.text == QLatin1String("}")) {
                    // Braces may not balance, as both branches of an #if are in the token list; a
                    // surplus closing one is ignored.
                    if (!m_stack.isEmpty())
                        m_stack.removeLast();
                    m_statement = i + 1;
                } else if (t.text == QLatin1String(";")) {
                    m_statement = i + 1;
                } else if (t.text == QLatin1String(":") && (isId(i - 1, "public") || isId(i - 1, "protected")
                                                            || isId(i - 1, "private") || isId(i - 1, "slots")
                                                            || isId(i - 1, "signals"))) {
                    m_statement = i + 1;
                }
                continue;
            }
            if (t.kind != Tok::Id)
                continue;
            // Only macros directly in a class body count. It is enough to note them in the last
            // walk, since contexts are not resolved before gatherSources() has finished scanning.
            if (collect && !m_stack.isEmpty() && m_stack.last().kind == Scope::Class) {
                if (t.text == QLatin1String("Q_OBJECT") || t.text == QLatin1String("Q_GADGET"))
                    m_classes[m_stack.last().cls].qobject = true;
                else if (t.text == QLatin1String("Q_DECLARE_TR_FUNCTIONS") && isId(i + 2))
                    m_classes[m_stack.last().cls].trContext = m_t.at(i + 2).text;
            }
            // Any identifier before a "(" is offered, including declarations; call() picks out the
            // names it knows.
            if (isPun(i + 1, "("))
                call(i, collect);
        }
    }

    // The name and parameter names of the function or lambda whose body
    // the "{" at brace opens.
    void header(int brace, Frame& f) const
    {
        int k = brace - 1;
        // Steps back over trailing qualifiers to reach the ")" of the parameter list. If something
        // else stands there, the brace has no parameters and the frame stays nameless.
        while (isId(k, "const") || isId(k, "override") || isId(k, "noexcept") || isId(k, "mutable")
               || isId(k, "final"))
            --k;
        if (!isPun(k, ")"))
            return;
        const int open = matchingBack(k);
        if (open <= 0)
            return;
        for (int j = open + 1; j < k; ++j) {
            if (isPun(j, "=")) // a default value: skip to the next parameter
                while (j < k && !isPun(j, ","))
                    ++j;
            // A parameter's name is the identifier right before a comma, an "=" or the closing
            // parenthesis. "(const QString& text, int n = 0)" gives text and n, so their positions
            // match the arguments of a call.
            if (isId(j) && (isPun(j + 1, ",") || j + 1 == k || isPun(j + 1, "=")))
                f.params << m_t.at(j).text;
        }
        static const QSet<QString> keywords = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                               QStringLiteral("switch"), QStringLiteral("catch"),
                                               QStringLiteral("return")};
        // Without the keyword test, "if (text) {" would look like a function named if with a
        // parameter text, and would hide the real function around it.
        if (isId(open - 1) && keywords.contains(m_t.at(open - 1).text)) {
            f.params.clear();
        } else if (isId(open - 1)) {
            f.fname = m_t.at(open - 1).text;
        } else if (isPun(open - 1, "]")) {
            // Handles "auto f = [&](const QString& t) {": before the parameter list is the capture
            // list, before that "=" and the name f. A lambda that is not assigned to a name cannot
            // be called by one, so it gets none.
            const int lb = matchingBack(open - 1);
            if (isPun(lb - 1, "=") && isId(lb - 2))
                f.fname = m_t.at(lb - 2).text;
        }
    }

    // The function around index i that has a parameter of that name.
    const Frame* parameterOwner(const QString& name, int* index) const
    {
        // Searches from the innermost brace outwards, so that a call within nested blocks still
        // finds its function. The result points into m_stack and is valid only until the stack
        // changes.
        for (int s = m_stack.size() - 1; s >= 0; --s) {
            const int at = m_stack.at(s).params.indexOf(name);
            if (at >= 0 && !m_stack.at(s).fname.isEmpty()) {
                *index = at;
                return &m_stack.at(s);
            }
        }
        return nullptr;
    }

    bool isSingleId(const QPair<int, int>& a) const { return a.second - a.first == 1 && isId(a.first); }

    // A call that translates args[textArg] in context (or tr() of cls) with
    // the comment in args[commentArg] (or the fixed one). Its text is a
    // literal: a message; a parameter of the function around it: that
    // function passes its argument on, so it is a wrapper too; anything
    // else: a text the code computes.
    void translation(int i, const QList<QPair<int, int>>& args, int textArg, const Wrapper& how, bool collect)
    {
        // A helper called with fewer arguments than its text parameter needs gives nothing to
        // record.
        if (textArg >= args.size())
            return;
        const QPair<int, int> text = args.at(textArg);
        QString comment = how.comment;
        bool hasComment = how.hasComment;
        int commentParam = -1;
        // A null pointer as the comment leaves the fixed comment of the helper in force, if it has
        // one. An empty literal counts as no comment.
        if (how.commentParam >= 0 && how.commentParam < args.size() && !isNullArgument(args.at(how.commentParam))) {
            const QPair<int, int> c = args.at(how.commentParam);
            comment = literal(c);
            hasComment = !comment.isNull() && !comment.isEmpty();
            // The comment may itself be a parameter of the surrounding function; its position is
            // remembered in case that function turns out to be a helper.
            if (comment.isNull() && isSingleId(c)) {
                int at = -1;
                if (parameterOwner(m_t.at(c.first).text, &at))
                    commentParam = at;
            }
        }
        const QString source = literal(text);
        if (!source.isNull()) {
            // The learning walks stop here, or each text would be collected again in every round.
            if (!collect || source.isEmpty())
                return;
            Message m;
            m.source = source;
            m.comment = hasComment ? comment : QString();
            m.hasComment = hasComment;
            m.where = where(i);
            if (how.isTr) {
                // The class may inherit its context from a base declared in a file that is scanned
                // later, so the context is left open until gatherSources() resolves it.
                m_trCalls << TrCall{how.cls, m, false};
            } else {
                m.context = how.context;
                m_out.add(m);
            }
            return;
        }
        int at = -1;
        const Frame* owner = isSingleId(text) ? parameterOwner(m_t.at(text.first).text, &at) : nullptr;
        if (owner) {
            // The helper takes over context or class from the call it makes, with the positions
            // replaced by its own. Given msg(t, c) that calls translate("Main", t, c), textParam
            // becomes 0 and commentParam 1; a later msg("Hi", "greeting") then yields Hi in Main
            // with the comment greeting.
            Wrapper w = how;
            w.textParam = at;
            w.commentParam = commentParam;
            if (commentParam >= 0) {
                w.comment.clear();
                w.hasComment = false;
            } else {
                w.comment = hasComment ? comment : QString();
                w.hasComment = hasComment;
            }
            // The first finding for a name is kept, so overloads share one entry. Setting m_grown
            // only on a new entry is what lets the rounds in scan() come to an end.
            if (!m_wrappers.contains(owner->fname)) {
                m_wrappers.insert(owner->fname, w);
                m_grown = true;
            }
            return;
        }
        // A computed text cannot be listed, but its context is marked open, which stops
        // updateTranslations() from dropping rows there merely because no literal mentions them.
        if (collect) {
            if (how.isTr)
                m_trCalls << TrCall{how.cls, Message(), true};
            else
                m_out.openContexts << how.context;
        }
    }

    void call(int i, bool collect)
    {
        const QString name = m_t.at(i).text;
        int close = 0;
        const bool qualified = isPun(i - 1, "::") && isId(i - 2);
        const bool member = isPun(i - 1, ".") || isPun(i - 1, "->");
        // Helpers are known by their plain name only, so a qualified or member call of the same
        // name is taken to mean some other function.
        if (m_wrappers.contains(name) && !qualified && !member) {
            const QList<QPair<int, int>> args = arguments(i + 1, &close);
            const Wrapper w = m_wrappers.value(name);
            translation(i, args, w.textParam, w, collect);
            return;
        }
        if (name == QLatin1String("translate") || name == QLatin1String("QT_TRANSLATE_NOOP")) {
            const QList<QPair<int, int>> args = arguments(i + 1, &close);
            // Other functions are called translate as well: one with a single argument, such as a
            // painter moved by a point, ends here, and one moved by two numbers ends below, as its
            // first argument is no literal.
            if (args.size() < 2)
                return;
            Wrapper w;
            w.context = literal(args.at(0));
            if (w.context.isNull())
                return; // a context the code computes: the tables' own texts
            if (args.size() > 2) {
                // A literal comment is settled at once. Anything else but a null pointer is passed
                // on by its position, for translation() to check whether it is a parameter of the
                // function around the call.
                if (!literal(args.at(2)).isNull()) {
                    w.comment = literal(args.at(2));
                    w.hasComment = !w.comment.isEmpty();
                } else if (!isNullArgument(args.at(2))) {
                    w.commentParam = 2;
                }
            }
            translation(i, args, 1, w, collect);
            return;
        }
        if (name == QLatin1String("tr") || name == QLatin1String("QT_TR_NOOP")) {
            // The tokens do not tell the class of the object before the dot or arrow, so its
            // context cannot be determined.
            if (member)
                return;
            const QList<QPair<int, int>> args = arguments(i + 1, &close);
            if (args.isEmpty())
                return;
            Wrapper w;
            w.isTr = true;
            // Foo::tr() names its class itself; a plain tr() takes the class around the call.
            w.cls = qualified ? m_t.at(i - 2).text : classAt(i);
            if (w.cls.isEmpty()) {
                // Warns in the collecting walk only, so once per call, and just for a literal,
                // which leaves out declarations of a function named tr.
                if (collect && !literal(args.at(0)).isNull())
                    m_out.warnings << where(i) + QStringLiteral(": tr() outside a class");
                return;
            }
            if (args.size() > 1) {
                if (!literal(args.at(1)).isNull()) {
                    w.comment = literal(args.at(1));
                    w.hasComment = !w.comment.isEmpty();
                } else if (!isNullArgument(args.at(1))) {
                    w.commentParam = 1;
                }
            }
            translation(i, args, 0, w, collect);
        }
    }

    QString m_path;
    QHash<QString, ClassInfo>& m_classes;
    QList<TrCall>& m_trCalls;
    Gathered& m_out;
    QList<Tok> m_t;
    QList<Frame> m_stack;
    // Index of the first token of the current statement, from which classify() starts reading.
    int m_statement = 0;
    // Set when a walk has learned a helper; scan() clears it before each round.
    bool m_grown = false;
    // The helpers found so far, by function name. They survive from one walk to the next, and the
    // last walk depends on that.
    QHash<QString, Wrapper> m_wrappers;
};

} // namespace

namespace {

// Climbs from a class to the nearest one that determines the context. If Dlg has no Q_OBJECT and
// derives from BaseDlg, which has one, texts in Dlg belong to BaseDlg. A context declared by macro
// takes precedence over the class name.
QString trContext(const QHash<QString, ClassInfo>& classes, const QString& cls)
{
    QString c = cls;
    // The limit ends a cycle. Names are stored without their namespaces, so a class Foo derived
    // from another::Foo appears to be its own base.
    for (int depth = 0; depth < 16; ++depth) {
        const auto it = classes.constFind(c);
        if (it == classes.constEnd())
            return c; // a class of Qt's: its own name
        if (!it->trContext.isEmpty())
            return it->trContext;
        if (it->qobject || it->base.isEmpty())
            return c;
        c = it->base;
    }
    return c;
}

// A file that cannot be opened gives a null string, which the scanner treats as a source without
// tokens.
QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

void gatherSources(const QStringList& paths, Gathered& out)
{
    QHash<QString, ClassInfo> classes;
    QList<TrCall> trCalls;
    // Scanning has to be finished for all paths before any tr() call is resolved: in sorted order
    // dialog.cpp comes before dialog.h, where the class and its Q_OBJECT usually are.
    for (const QString& path : paths) {
        SourceScanner scanner(path, classes, trCalls, out);
        scanner.scan(readUtf8(path));
    }
    for (const TrCall& c : trCalls) {
        const QString context = trContext(classes, c.cls);
        if (c.open) {
            out.openContexts << context;
            continue;
        }
        Message m = c.message;
        m.context = context;
        out.add(m);
    }
}

Gathered gatherTree(const QString& root, const QStringList& folders)
{
    Gathered out;
    QStringList forms, sources;
    for (const QString& folder : folders) {
        QStringList found;
        // Built on the absolute root, so that the prefix removed from the messages at the end
        // matches the paths found here.
        QDirIterator it(QDir(root).absolutePath() + QLatin1Char('/') + folder, {QStringLiteral("*.ui"), QStringLiteral("*.h"),
                                                           QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // The iterator promises no order. Sorting makes repeated runs add texts in the same order,
        // and with it give them the same numbers.
        found.sort();
        for (const QString& f : found)
            (f.endsWith(QLatin1String(".ui")) ? forms : sources) << f;
    }
    // Forms go first, so a text that a form and a source share in one context is reported at its
    // place in the form.
    for (const QString& f : forms)
        gatherForm(f, out);
    gatherSources(sources, out);
    // Paths in the report relative to the root.
    const QString prefix = QDir(root).absolutePath() + QLatin1Char('/');
    // Only the messages are shortened; warnings keep the full path.
    for (Message& m : out.messages)
        if (m.where.startsWith(prefix))
            m.where = m.where.mid(prefix.size());
    return out;
}

// ---- the translation files ----------------------------------------------------

QString encodeSourceValue(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    for (uint cp : text.toUcs4())
        out += cp <= 0x20 ? QStringLiteral("<byte value=\"x%1\"/>").arg(cp, 0, 16)
                          : QStringLiteral("&#x%1;").arg(cp, 0, 16);
    return out;
}

// The reverse of encodeSourceValue(). Values without a reference are returned untouched, and in
// the others any plain text between the encoded characters is kept.
QString decodeSourceValue(const QString& value)
{
    if (!value.contains(QLatin1String("&#x")))
        return value;
    static const QRegularExpression ref(QStringLiteral("&#x([0-9a-fA-F]+);|<byte value=\"x([0-9a-fA-F]+)\"/>"));
    QString out;
    int at = 0;
    for (QRegularExpressionMatch m : ref.globalMatch(value)) {
        out += value.mid(at, m.capturedStart() - at);
        // Exactly one of the two groups has matched, depending on which notation was found. The
        // conversion by fromUcs4() below turns a code point above 0xffff into its surrogate pair.
        const uint cp = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUInt(nullptr, 16);
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        at = m.capturedEnd();
    }
    return out + value.mid(at);
}

namespace {

// One ini file of the conversion: the lines before the first section, and
// per section (in file order) its entries.
struct IniFile {
    QStringList header;
    // Kept separately because the hash below has no order, and files are written back in the order
    // they were read.
    QStringList sections; // names without brackets, "SECTION=<context>"
    QHash<QString, QHash<QString, QString>> entries;
    // Remembered so that the file is rewritten with the line ends it had.
    bool crlf = false;
    bool exists = false;
};

IniFile readIni(const QString& path)
{
    IniFile ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ini;
    ini.exists = true;
    const QString text = QString::fromUtf8(f.readAll());
    ini.crlf = text.contains(QLatin1String("\r\n"));
    QString section;
    bool inHeader = true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting at the line feed and removing a carriage return reads both kinds of line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.size() > 3 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // A section that appears twice is listed once and its entries are merged, the later
            // value winning for the same key.
            if (!ini.sections.contains(section))
                ini.sections << section;
            inHeader = false;
            continue;
        }
        if (inHeader) {
            ini.header << line;
            continue;
        }
        // Splits at the first "=", so "SRC1=a=b" has the key SRC1 and the value a=b. Comment lines
        // inside a section are not stored and so do not come back when the file is rewritten;
        // those in the header do.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')))
            continue;
        ini.entries[section].insert(line.left(eq), line.mid(eq + 1));
    }
    // updateTranslations() writes a blank line before each section. If the old ones stayed in the
    // header, the file would grow by a line with each run.
    while (!ini.header.isEmpty() && ini.header.last().trimmed().isEmpty())
        ini.header.removeLast();
    return ini;
}

// Removes the length of "SECTION=" without comparing the letters, so a file that spells the prefix
// differently at the same length still matches.
QString contextOf(const QString& section) { return section.mid(8); }

// One numbered entry with its translations. An absent language means that no TRANS line is written
// for it, while an empty translation is written as an empty value.
struct Row {
    Message message;
    QHash<QString, QString> translations; // by language; absent: none
};

// Leaves a file with the same content alone, so its time stamp does not change. False means that
// nothing was written, be it for equal content or because the file could not be opened.
bool writeIfChanged(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return false;
    // The file may still be open for reading, and QFile does not open a second time until it is
    // closed.
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(bytes);
    return true;
}

QString joinLines(const QStringList& lines, bool crlf)
{
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const QString& l : lines)
        out += l + eol;
    return out;
}

} // namespace

Update updateTranslations(const QString& folder, const Gathered& gathered, bool write)
{
    // Works in stages: read the files into rows, index the existing translations, reconcile the
    // rows of each context with the gathered messages, report what is untranslated, and write.
    // Nothing on disk is touched before the write test, so a run without it yields the same
    // counts.
    Update result;
    const QString srcPath = folder + QStringLiteral("/src-sjis.ini");
    const IniFile src = readIni(srcPath);
    QStringList languages;
    // The two characters after "trans" are the language: trans01.ini gives 01.
    for (const QString& name : QDir(folder).entryList({QStringLiteral("trans??.ini")}, QDir::Files, QDir::Name))
        languages << name.mid(5, 2);
    QHash<QString, IniFile> trans;
    for (const QString& l : languages)
        trans.insert(l, readIni(folder + QStringLiteral("/trans%1.ini").arg(l)));

    // The rows as the files hold them, by context in file order.
    QStringList contexts;
    QHash<QString, QList<Row>> rows;
    for (const QString& section : src.sections) {
        const QString context = contextOf(section);
        contexts << context;
        const QHash<QString, QString>& e = src.entries.value(section);
        // Numbers run from 1 and reading ends at the first gap, which is why the writing part
        // below numbers without gaps.
        for (int n = 1; e.contains(QStringLiteral("SRC%1").arg(n)); ++n) {
            Row r;
            r.message.context = context;
            r.message.source = decodeSourceValue(e.value(QStringLiteral("SRC%1").arg(n)));
            const QString ck = QStringLiteral("COMMENT%1").arg(n);
            r.message.hasComment = e.contains(ck);
            r.message.comment = e.value(ck);
            for (const QString& l : languages) {
                // The translation is found by the same number n in the section of the same
                // context. Sections are compared by context, as their prefix may be spelled
                // differently in a translation file.
                const IniFile& t = trans[l];
                for (const QString& ts : t.sections)
                    if (contextOf(ts) == context) {
                        const QString key = QStringLiteral("TRANS%1").arg(n);
                        if (t.entries.value(ts).contains(key))
                            r.translations.insert(l, t.entries.value(ts).value(key));
                    }
            }
            rows[context] << r;
        }
    }

    // What each language already says for a text, for new rows with it.
    QHash<QString, QHash<QString, QString>> byTextAndComment, byText;
    for (const QString& context : contexts)
        for (const Row& r : rows[context])
            for (auto it = r.translations.constBegin(); it != r.translations.constEnd(); ++it) {
                // A text kept in Japanese on purpose (the soft keyboard's
                // kana) is no proposal for another context.
                if (it.value().isEmpty() || (it.key() != sourceLanguage() && hasJapanese(it.value())))
                    continue;
                // The null character keeps text and comment apart; otherwise "ab" with comment "c"
                // and "a" with comment "bc" would share a key. The first translation in file order
                // is the one kept.
                const QString k = r.message.source + QChar(0) + r.message.comment;
                if (!byTextAndComment[it.key()].contains(k))
                    byTextAndComment[it.key()].insert(k, it.value());
                if (!byText[it.key()].contains(r.message.source))
                    byText[it.key()].insert(r.message.source, it.value());
            }
    // A std::function because the lambda calls itself. A text without Japanese, or any text in the
    // source language, stands for itself unless it has a line break, which a TRANS line cannot
    // hold. Otherwise the order is: same text and comment, same text, then the proposal for 01.
    // Asking for 01 does not recurse again. A null result means no proposal.
    std::function<QString(const QString&, const Message&)> proposal = [&](const QString& l, const Message& m) {
        if (l == sourceLanguage() || !hasJapanese(m.source))
            return m.source.contains(QLatin1Char('\n')) ? QString() : m.source;
        QString t = byTextAndComment[l].value(m.source + QChar(0) + m.comment);
        if (t.isEmpty())
            t = byText[l].value(m.source);
        if (t.isEmpty() && l != QLatin1String("01") && languages.contains(QLatin1String("01")))
            t = proposal(QStringLiteral("01"), m);
        return t;
    };

    // The gathered texts by context.
    QHash<QString, QList<Message>> found;
    QStringList newContexts;
    for (const Message& m : gathered.messages) {
        // Tested before the message is stored in found, so a new context is noted only at its
        // first message. Known contexts keep their place in the file and new ones follow in sorted
        // order.
        if (!found.contains(m.context) && !contexts.contains(m.context))
            newContexts << m.context;
        found[m.context] << m;
    }
    newContexts.sort();
    contexts += newContexts;

    for (const QString& context : contexts) {
        if (!found.contains(context)) {
            // The screen tables' texts are the tables' own; any other
            // context that no form or code uses any more goes.
            if (!tableContexts().contains(context) && !gathered.openContexts.contains(context)) {
                result.dropped += rows[context].size();
                rows.remove(context);
            }
            continue;
        }
        QList<Row> kept;
        // Rows stay in file order if their text is still gathered. In an open context unseen rows
        // stay as well, since the computed text may be one of them; a repeated row goes in either
        // case.
        for (const Row& r : rows[context]) {
            bool seen = false;
            for (const Message& m : found[context])
                seen = seen || m.sameText(r.message);
            bool twice = false;
            for (const Row& k : kept)
                twice = twice || k.message.sameText(r.message);
            if ((seen || gathered.openContexts.contains(context)) && !twice)
                kept << r;
            else
                ++result.dropped;
        }
        // Texts that no kept row has are appended, so they do not disturb the order of the
        // existing ones.
        for (const Message& m : found[context]) {
            bool have = false;
            for (const Row& k : kept)
                have = have || k.message.sameText(m);
            if (have)
                continue;
            Row r;
            r.message = m;
            // Language 01 first: the others fall back on it.
            QStringList order = languages;
            if (order.removeOne(QStringLiteral("01")))
                order.prepend(QStringLiteral("01"));
            for (const QString& l : order) {
                const QString t = proposal(l, m);
                // Null means that there was nothing to propose; the language then gets no entry
                // and the text shows up as untranslated if it is Japanese.
                if (!t.isNull())
                    r.translations.insert(l, t);
            }
            kept << r;
            ++result.added;
        }
        rows[context] = kept;
    }

    // Lists Japanese texts whose translation is absent or empty. Rows read from the files carry no
    // source position, so the place is shown only for rows added in this run.
    for (const QString& l : languages) {
        if (l == sourceLanguage())
            continue;
        for (const QString& context : contexts)
            for (const Row& r : rows[context])
                if (hasJapanese(r.message.source) && r.translations.value(l).isEmpty())
                    result.untranslated << QStringLiteral("%1: %2 / %3%4%5")
                                               .arg(l, context, r.message.source,
                                                    r.message.hasComment ? QStringLiteral(" (") + r.message.comment
                                                                                 + QLatin1Char(')')
                                                                         : QString(),
                                                    r.message.where.isEmpty() ? QString()
                                                                              : QStringLiteral("  ") + r.message.where);
    }

    if (!write)
        return result;
    // Contexts without rows are removed once for all files, so that source and translations get
    // the same sections.
    contexts.erase(std::remove_if(contexts.begin(), contexts.end(),
                                  [&](const QString& c) { return rows.value(c).isEmpty(); }),
                   contexts.end());
    QStringList lines = src.header;
    for (const QString& context : contexts) {
        lines << QString() << QStringLiteral("[SECTION=%1]").arg(context);
        int n = 0;
        for (const Row& r : rows[context]) {
            // Numbers are given afresh: if row 2 of three was dropped, the third becomes SRC2, and
            // TRANS2 in each language. The loop over the languages below has to go through the
            // same rows in the same order.
            ++n;
            lines << QStringLiteral("SRC%1=%2").arg(n).arg(encodeSourceValue(r.message.source));
            if (r.message.hasComment)
                lines << QStringLiteral("COMMENT%1=%2").arg(n).arg(r.message.comment);
        }
    }
    writeIfChanged(srcPath, joinLines(lines, src.crlf));
    for (const QString& l : languages) {
        const IniFile& t = trans[l];
        // Takes over the prefix as the file's first section spells it, and the usual one for a
        // file without sections.
        QString prefix = QStringLiteral("SECTION=");
        if (!t.sections.isEmpty())
            prefix = t.sections.first().left(8);
        QStringList out = t.header;
        for (const QString& context : contexts) {
            out << QString() << QLatin1Char('[') + prefix + context + QLatin1Char(']');
            int n = 0;
            for (const Row& r : rows[context]) {
                // Counts rows without a translation too; skipping them would attach the following
                // translations to the wrong texts.
                ++n;
                if (r.translations.contains(l))
                    out << QStringLiteral("TRANS%1=%2").arg(n).arg(r.translations.value(l));
            }
        }
        writeIfChanged(folder + QStringLiteral("/trans%1.ini").arg(l), joinLines(out, t.crlf));
    }
    return result;
}

} // namespace textgather
