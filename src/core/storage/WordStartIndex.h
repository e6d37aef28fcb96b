// Finding the names that hold every word of a search at a word start.
//
// A word occurs at a word start where it begins the text or follows a
// character that is not a letter (letters: A to Z, a to z and every
// character of the Unicode letter categories; the test is made on each
// UTF-16 unit). Its position is the first such occurrence, counted from 1.
// This is the rule of WordStartPos, used by every word search of the
// program: foods, user foods and recipes, activities.
//
// TWordStartMatcher looks for one word in one text. TWordStartIndex keeps
// every word-start position of many texts ordered by the characters that
// follow, so that a search pays for the positions that can match, not for
// all the texts.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

/**
 * One word, ready to be looked for in many texts. Keeps a view of the word,
 * which must outlive the matcher.
 */
class TWordStartMatcher
{
public:
    explicit TWordStartMatcher(QStringView Word);

    /**
     * The position of the word in @p Text by the word-start rule, counted
     * from 1; 0 when it does not occur there (or the word is empty). Letter
     * case counts: both are expected in upper case.
     */
    int PosIn(QStringView Text) const;

private:
    const char16_t *m_word;
    qsizetype m_size;
    char16_t m_first;
#if defined(__SSE2__)
    __m128i m_wanted;
    __m128i m_wantedNext;
#endif
};

/**
 * The word-start positions of a changing set of texts (upper-case names),
 * for finding the texts that hold every word of a search.
 *
 * Texts are added and removed one by one; each has an identifier given by
 * Add and never given again. The positions are kept in a sorted array
 * ordered by the first four characters that follow them, binary-searched for
 * each word; additions go to a small sorted array beside it that is merged in
 * once it has grown to a fraction of the whole, and removed texts are left
 * out at once and swept out later. So no change rebuilds the whole.
 *
 * Finding is not safe from several threads at once (it uses scratch space
 * of the index).
 */
class TWordStartIndex
{
public:
    using TId = std::uint32_t;
    /** Called for each text found, with its smallest word position (from 1); false stops the search. */
    using TFound = std::function<bool(TId Id, int Pos)>;

    TWordStartIndex() = default;
    TWordStartIndex(const TWordStartIndex &) = delete;
    TWordStartIndex &operator=(const TWordStartIndex &) = delete;
    TWordStartIndex(TWordStartIndex &&) noexcept = default;
    TWordStartIndex &operator=(TWordStartIndex &&) noexcept = default;

    /** Adds a text (a copy is kept) and returns its identifier. */
    TId Add(QStringView Text);
    /** Removes the text of @p Id; unknown or removed identifiers are ignored. */
    void Remove(TId Id);
    /** Removes every text; identifiers given so far are not given again. */
    void Clear();

    /** Whether @p Id stands for a text that is in the index. */
    bool Contains(TId Id) const;
    /** The text of @p Id as it was added (empty for a removed one). */
    QStringView Text(TId Id) const;
    /** How many texts the index holds. */
    qsizetype Count() const { return m_liveCount; }
    /** Bytes held: the texts, the positions and the scratch space of a search. */
    std::size_t MemoryBytes() const;

    /**
     * Reports every text that holds each of @p Words (upper case, without
     * blanks) at a word start, with the smallest position of any of the
     * words, each text once and in no particular order. No words, or an
     * empty word, find nothing. Returns false when @p Found stopped it.
     */
    bool Find(const QStringList &Words, const TFound &Found) const;

    /**
     * Sorts pending additions in (Find does this itself when needed) and,
     * after a bulk of them, gives back the room their growth left over.
     */
    void Settle();

private:
    struct TEntry
    {
        std::uint64_t Key;    ///< the first four characters from the position, 0 after the text's end
        TId Item;             ///< whose text
        std::uint32_t Offset; ///< position in that text, from 0
    };
    struct TItem
    {
        std::uint32_t TextOffset = 0;
        std::uint32_t Length = 0;
        std::uint32_t Entries = 0;
        bool Live = false;
    };
    struct TRange
    {
        const TEntry *Begin;
        const TEntry *End;
        std::size_t Size() const { return std::size_t(End - Begin); }
    };
    struct TWordRanges
    {
        QStringView Word;
        TRange Main;
        TRange Recent;
        bool Verify; ///< keys alone do not decide: compare the word with the text
        std::size_t Size() const { return Main.Size() + Recent.Size(); }
    };

    const char16_t *TextOf(const TItem &item) const { return m_text.data() + item.TextOffset; }
    bool EntryHolds(const TEntry &entry, QStringView word) const;
    TWordRanges RangesOf(QStringView word) const;
    bool FindByScan(const QStringList &Words, const TFound &Found) const;
    void SortPending() const;
    std::uint32_t NextGeneration() const;
    void SweepRemoved() const;
    void CompactText();

    std::vector<char16_t> m_text;
    std::vector<TItem> m_items;
    qsizetype m_liveCount = 0;
    std::size_t m_liveText = 0;

    // Sorted by Key: the bulk, the recent additions, and additions not yet sorted.
    mutable std::vector<TEntry> m_main;
    mutable std::vector<TEntry> m_recent;
    mutable std::vector<TEntry> m_pending;
    mutable std::size_t m_removedEntries = 0; ///< entries of removed texts still in m_main and m_recent

    // Scratch of Find: per text, the round of the search it last passed and its position.
    mutable std::vector<std::uint32_t> m_round;
    mutable std::vector<std::uint32_t> m_pos;
    mutable std::vector<TId> m_candidates;
    mutable std::uint32_t m_generation = 0;
};

} // namespace korvane
