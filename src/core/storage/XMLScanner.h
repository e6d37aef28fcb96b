// The byte-level scanning both readers of the stored text share: the
// element-tree parser and the food database's single-pass loader.
#pragma once

#include "VarConsts.h"

#include <QLatin1StringView>
#include <QString>

namespace korvane {

class TXMLScanner
{
protected:
    TXMLScanner(const unsigned char *begin, const unsigned char *end) : m_begin(begin), m_p(begin), m_end(end) {}

    /** A span of the payload. */
    struct TSpan
    {
        const unsigned char *Begin;
        const unsigned char *End;
        qsizetype Size() const { return End - Begin; }
        QLatin1StringView Latin1() const
        {
            return QLatin1StringView(reinterpret_cast<const char *>(Begin), End - Begin);
        }
    };

    /** Every syntax error: EInvalidXMLFile with the reason and the byte offset. */
    [[noreturn]] void Fail(const char *why) const
    {
        throw EInvalidXMLFile({}, QStringLiteral("%1 at byte %2").arg(QLatin1StringView(why)).arg(m_p - m_begin));
    }
    static bool IsNameByte(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    /** The bytes a plain value ends at. */
    static bool IsStop(unsigned char c) { return c == '"' || c == '\'' || c == '<' || c == '>'; }

    /** Whitespace is LF, CR and blank; a tab is not. */
    void SkipWhitespace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
    }
    unsigned char Peek() const
    {
        if (m_p >= m_end)
            Fail("unexpected end of payload");
        return *m_p;
    }
    void Expect(unsigned char c)
    {
        if (Peek() != c)
            Fail("unexpected byte");
        ++m_p;
    }
    /** Letters and underscores, at least one. */
    TSpan ReadName()
    {
        const unsigned char *start = m_p;
        while (m_p < m_end && IsNameByte(*m_p))
            ++m_p;
        if (m_p == start)
            Fail(m_p == m_end ? "unexpected end of payload" : "missing or invalid name");
        return {start, m_p};
    }
    /** UTF-16LE code units up to a zero unit, which is skipped. */
    TSpan ReadWideSpan()
    {
        const unsigned char *start = m_p;
        for (;;) {
            if (m_end - m_p < 2)
                Fail("unterminated wide value");
            if (m_p[0] == 0 && m_p[1] == 0)
                break;
            m_p += 2;
        }
        const TSpan span{start, m_p};
        m_p += 2;
        return span;
    }
    /** Bytes up to the next stop byte, which is left unread. */
    TSpan ReadPlainSpan()
    {
        const unsigned char *start = m_p;
        while (m_p < m_end && !IsStop(*m_p))
            ++m_p;
        if (m_p == m_end)
            Fail("unterminated value");
        return {start, m_p};
    }

    const unsigned char *m_begin;
    const unsigned char *m_p;
    const unsigned char *m_end;
};

} // namespace korvane
