/*
 * Finds texts in which every search word occurs at a word start, either by scanning texts with
 * TWordStartMatcher or through a sorted index of word-start positions. Add appends each text to
 * one shared character buffer and queues one entry per word start, holding a key packed from the
 * first four characters, the text id and the offset. Find sorts the queue into the recent and main
 * entry arrays, then takes a key range per word. It starts from the word with the fewest entries
 * and narrows the candidate texts word by word, marking each round's survivors in m_round with a
 * generation number. Remove marks a text dead at once and drops its sorted entries and characters
 * later, in batches.
 */
#include "WordStartIndex.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace korvane {

namespace {

// Folds ASCII case with bit 0x20 and tests an unsigned range: 'G' (0x47) becomes 0x67, and minus
// 'a' gives 6, which is below 26. '@' (0x40) becomes 0x60, and minus 'a' wraps to 0xFFFF. Other
// characters are passed to QChar.
bool IsLetter(char16_t c)
{
    if (c < 0x80)
        return char16_t((c | 0x20) - u'a') < 26;
    return QChar::isLetter(char32_t(c));
}

} // namespace

// ---------------------------------------------------------------------------
// One word in one text

TWordStartMatcher::TWordStartMatcher(QStringView Word)
    : m_word(Word.utf16()),
      m_size(Word.size()),
      m_first(m_size > 0 ? m_word[0] : 0)
#if defined(__SSE2__)
      ,
      m_wanted(_mm_set1_epi16(short(m_first))),
      m_wantedNext(_mm_set1_epi16(short(m_size > 1 ? m_word[1] : 0)))
#endif
{}

// Returns the 1-based position of the first place where the word starts a word of Text, meaning no
// letter comes before it; 0 means no such place or an empty word. For "cat" in "ab cat", last is
// 3, and position 3 follows a blank and holds "cat", giving 4.
int TWordStartMatcher::PosIn(QStringView Text) const
{
    const char16_t *name = Text.utf16();
    const qsizetype last = Text.size() - m_size; // last position a match can start at
    if (m_size == 0 || last < 0)
        return 0;
    // The caller has already compared the first character; this lambda tests the character before
    // and the rest of the word.
    const auto matchesAt = [&](qsizetype at) {
        return (at == 0 || !QChar::isLetter(char32_t(name[at - 1])))
               && std::equal(m_word + 1, m_word + m_size, name + at + 1);
    };
    // Position 0 is tested on its own because the vector loop loads the character before each
    // position, and position 0 has none.
    if (name[0] == m_first && matchesAt(0))
        return 1;
    qsizetype at = 1;
#if defined(__SSE2__)
    // Eight positions at a time: those holding the first character (and, for
    // longer words, the second after it) and not following an ASCII letter.
    // The full test then runs on these few.
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i letterA = _mm_set1_epi16('a');
    const __m128i letterCount = _mm_set1_epi16(26);
    const __m128i minusOne = _mm_set1_epi16(-1);
    // Runs while all eight positions at to at+7 are at most last, so every load stays inside the
    // text; the scalar loop finishes the positions that remain.
    for (; at + 8 <= last + 1; at += 8) {
        __m128i hits = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at)), m_wanted);
        if (m_size > 1) // then at + 9 <= the text's size
            hits = _mm_and_si128(
                hits, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at + 1)), m_wantedNext));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at - 1));
        // Applies the IsLetter fold to all eight lanes: an offset in 0..25 after 16-bit wraparound
        // marks an ASCII letter. A non-ASCII letter before a candidate is rejected later by
        // matchesAt.
        const __m128i offset = _mm_sub_epi16(_mm_or_si128(before, caseBit), letterA);
        const __m128i asciiLetter =
            _mm_and_si128(_mm_cmpgt_epi16(offset, minusOne), _mm_cmplt_epi16(offset, letterCount));
        // Keeps the hits whose previous character is not an ASCII letter.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_andnot_si128(asciiLetter, hits)));
        while (mask != 0) {
            // movemask gives two bits per 16-bit lane, so the index of the lowest set bit divided
            // by two is the lane.
            const qsizetype candidate = at + std::countr_zero(mask) / 2;
            if (matchesAt(candidate))
                return int(candidate + 1);
            mask &= mask - 1; // the two bits of one character
            mask &= mask - 1;
        }
    }
#endif
    // Handles the positions the vector loop left over, or every position when SSE2 is not
    // available.
    for (; at <= last; ++at) {
        if (name[at] == m_first && matchesAt(at))
            return int(at + 1);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The index

namespace {

// Four 16-bit characters fill one 64-bit key.
constexpr int KeyChars = 4;

// The first four characters of @p s (of @p n), @p pad for those beyond its end.
std::uint64_t KeyOf(const char16_t *s, qsizetype n, char16_t pad)
{
    std::uint64_t key = 0;
    for (int i = 0; i < KeyChars; ++i)
        key = key << 16 | (i < n ? s[i] : pad);
    return key;
}

// A stable sort by key, eight bits at a time, leaving out the bytes in
// which all keys agree (for Latin texts, the high byte of every character).
template <typename T>
void SortByKey(std::vector<T> &v)
{
    const std::size_t n = v.size();
    // Small inputs use stable_sort, because each radix pass also scans 256 counters.
    if (n < 64) {
        std::stable_sort(v.begin(), v.end(), [](const T &a, const T &b) { return a.Key < b.Key; });
        return;
    }
    // The counts for all eight bytes are taken in one pass over the keys.
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const T &e : v)
        for (int b = 0; b < 8; ++b)
            ++counts[size_t(b)][(e.Key >> (8 * b)) & 0xFF];
    std::vector<T> buffer(n);
    T *src = v.data();
    T *dst = buffer.data();
    for (int b = 0; b < 8; ++b) {
        auto &count = counts[size_t(b)];
        // When a single byte value holds all n keys, this pass would not change the order, so it
        // is skipped.
        if (std::any_of(count.begin(), count.end(), [n](std::uint32_t c) { return c == n; }))
            continue;
        // Turns the counts into starting slots as exclusive prefix sums; scattering in input order
        // keeps the sort stable.
        std::uint32_t sum = 0;
        for (std::uint32_t &c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            dst[count[(src[i].Key >> (8 * b)) & 0xFF]++] = src[i];
        // Each pass's output becomes the next pass's input.
        std::swap(src, dst);
    }
    // After an odd number of executed passes the result sits in buffer, so it is swapped into v.
    if (src != v.data())
        v.swap(buffer);
}

} // namespace

TWordStartIndex::TId TWordStartIndex::Add(QStringView Text)
{
    const char16_t *s = Text.utf16();
    const qsizetype n = Text.size();
    // The id must fit TId, and every offset and length must fit 32 bits.
    if (m_items.size() >= std::numeric_limits<TId>::max()
        || m_text.size() + std::size_t(n) >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("word-start index full");
    const TId id = TId(m_items.size());
    TItem item;
    item.TextOffset = std::uint32_t(m_text.size());
    item.Length = std::uint32_t(n);
    item.Live = true;
    m_text.insert(m_text.end(), s, s + n);
    // Every position at a word start, except blanks: no search word holds one.
    for (qsizetype i = 0; i < n; ++i) {
        // A word start begins the text or follows a non-letter: "a-b c" gives entries at 0, 2 and
        // 4. Position 1 follows 'a', and position 3 is a blank.
        if ((i == 0 || !IsLetter(s[i - 1])) && s[i] != u' ') {
            // Entries wait unsorted in m_pending until SortPending; past the text's end the key is
            // padded with 0.
            m_pending.push_back({KeyOf(s + i, n - i, 0), id, std::uint32_t(i)});
            // Remove uses this count to tell how many of the text's entries already sit in the
            // sorted arrays.
            ++item.Entries;
        }
    }
    m_items.push_back(item);
    ++m_liveCount;
    m_liveText += std::size_t(n);
    return id;
}

void TWordStartIndex::Remove(TId Id)
{
    // Unknown and already removed ids are ignored.
    if (!Contains(Id))
        return;
    TItem &item = m_items[Id];
    item.Live = false;
    --m_liveCount;
    m_liveText -= item.Length;
    // Pending entries are dropped at once. Sorted ones stay, counted in m_removedEntries, and Find
    // skips them by the Live flag until a sweep or a full merge removes them.
    const auto pending = std::erase_if(m_pending, [Id](const TEntry &e) { return e.Item == Id; });
    m_removedEntries += item.Entries - pending;
    item = TItem();
    // Sweeps once more than 1024 dead entries make up over a quarter of the sorted ones: 2000 dead
    // among 6000 sorted triggers a sweep, 2000 among 10000 does not.
    if (m_removedEntries > 1024 && m_removedEntries * 4 > m_main.size() + m_recent.size())
        SweepRemoved();
    // Compacts when the dead characters exceed both 4096 and the live characters.
    if (m_text.size() - m_liveText > 4096 && m_text.size() - m_liveText > m_liveText)
        CompactText();
}

void TWordStartIndex::Clear()
{
    // m_items keeps its length, so ids handed out later continue after the old ones.
    for (TItem &item : m_items)
        item = TItem();
    m_text.clear();
    m_main.clear();
    m_recent.clear();
    m_pending.clear();
    m_removedEntries = 0;
    m_liveCount = 0;
    m_liveText = 0;
}

bool TWordStartIndex::Contains(TId Id) const
{
    return Id < m_items.size() && m_items[Id].Live;
}

QStringView TWordStartIndex::Text(TId Id) const
{
    if (!Contains(Id))
        return {};
    const TItem &item = m_items[Id];
    return QStringView(TextOf(item), qsizetype(item.Length));
}

std::size_t TWordStartIndex::MemoryBytes() const
{
    // Counts vector capacities only.
    return m_text.capacity() * sizeof(char16_t) + m_items.capacity() * sizeof(TItem)
           + (m_main.capacity() + m_recent.capacity() + m_pending.capacity()) * sizeof(TEntry)
           + (m_round.capacity() + m_pos.capacity()) * sizeof(std::uint32_t) + m_candidates.capacity() * sizeof(TId);
}

void TWordStartIndex::SweepRemoved() const
{
    // erase_if keeps the order of what remains, so both arrays stay sorted.
    const auto removed = [this](const TEntry &e) { return !m_items[e.Item].Live; };
    std::erase_if(m_main, removed);
    std::erase_if(m_recent, removed);
    m_removedEntries = 0;
}

// Copies the live texts back to back in id order and updates their offsets. Entries hold offsets
// within their own text, so they stay valid.
void TWordStartIndex::CompactText()
{
    std::vector<char16_t> text;
    text.reserve(m_liveText);
    for (TItem &item : m_items) {
        if (!item.Live)
            continue;
        const std::uint32_t offset = std::uint32_t(text.size());
        text.insert(text.end(), TextOf(item), TextOf(item) + item.Length);
        item.TextOffset = offset;
    }
    m_text = std::move(text);
}

void TWordStartIndex::Settle()
{
    SortPending();
    // Shrinks only when capacity exceeds size by a quarter plus slack: a size of 8000 allows a
    // capacity of up to 11024.
    if (m_text.capacity() > m_text.size() / 4 * 5 + 1024)
        m_text.shrink_to_fit();
    if (m_items.capacity() > m_items.size() / 4 * 5 + 64)
        m_items.shrink_to_fit();
}

void TWordStartIndex::SortPending() const
{
    if (m_pending.empty())
        return;
    SortByKey(m_pending);
    const auto byKey = [](const TEntry &a, const TEntry &b) { return a.Key < b.Key; };
    std::vector<TEntry> merged;
    // Entries sit in three tiers: the bulk m_main, a smaller sorted m_recent, and the unsorted
    // m_pending. New entries merge into m_recent until recent and pending together exceed an
    // eighth of m_main; then all three merge into m_main. For main 8000, recent 600 and pending
    // 500, 1100 * 8 = 8800 > 8000, so a full merge runs.
    if (m_main.empty() || (m_recent.size() + m_pending.size()) * 8 > m_main.size()) {
        // Grown to a fair part of the whole: everything into the bulk, with
        // the entries of removed texts left out on the way.
        std::vector<TEntry> additions;
        additions.reserve(m_recent.size() + m_pending.size());
        std::merge(m_recent.begin(), m_recent.end(), m_pending.begin(), m_pending.end(), std::back_inserter(additions),
                   byKey);
        merged.reserve(m_main.size() + additions.size() - m_removedEntries);
        std::merge(m_main.begin(), m_main.end(), additions.begin(), additions.end(), std::back_inserter(merged), byKey);
        if (m_removedEntries > 0)
            std::erase_if(merged, [this](const TEntry &e) { return !m_items[e.Item].Live; });
        m_main = std::move(merged);
        m_recent.clear();
        m_removedEntries = 0;
        // Past a bulk of additions, give back what the growth left over.
        m_recent.shrink_to_fit();
        // Swapping with an empty vector frees m_pending's storage, not only its contents.
        std::vector<TEntry>().swap(m_pending);
    } else {
        // Dead entries stay in m_recent on this path; Find checks Live on each entry it reads.
        merged.reserve(m_recent.size() + m_pending.size());
        std::merge(m_recent.begin(), m_recent.end(), m_pending.begin(), m_pending.end(), std::back_inserter(merged),
                   byKey);
        m_recent = std::move(merged);
    }
    m_pending.clear();
}

bool TWordStartIndex::EntryHolds(const TEntry &entry, QStringView word) const
{
    const TItem &item = m_items[entry.Item];
    // Rejects the entry when the word would run past the end of its text.
    if (entry.Offset + std::size_t(word.size()) > item.Length)
        return false;
    const char16_t *at = TextOf(item) + entry.Offset;
    return std::equal(word.utf16(), word.utf16() + word.size(), at);
}

TWordStartIndex::TWordRanges TWordStartIndex::RangesOf(QStringView word) const
{
    const char16_t *w = word.utf16();
    const qsizetype n = word.size();
    // Every key whose first characters equal the word lies between the word padded with 0 and the
    // word padded with 0xFFFF. For "ca" that is c,a,0,0 to c,a,FFFF,FFFF, which takes in "cat"
    // (c,a,t,0). A word longer than four characters gets the range of its first four.
    const std::uint64_t low = KeyOf(w, n, 0);
    const std::uint64_t high = KeyOf(w, n, 0xFFFF);
    const auto range = [low, high](const std::vector<TEntry> &entries) {
        const auto begin = std::lower_bound(entries.begin(), entries.end(), low,
                                            [](const TEntry &e, std::uint64_t key) { return e.Key < key; });
        const auto end = std::upper_bound(begin, entries.end(), high,
                                          [](std::uint64_t key, const TEntry &e) { return key < e.Key; });
        // These ranges are raw pointers into m_main and m_recent and stay valid only until those
        // arrays change.
        return TRange{entries.data() + (begin - entries.begin()), entries.data() + (end - entries.begin())};
    };
    // A key pads the text after its end with 0, so a word holding a 0 could
    // meet a text that ends there: compare those, and words longer than a key.
    const qsizetype keyed = std::min<qsizetype>(n, KeyChars);
    const bool verify = n > KeyChars || std::find(w, w + keyed, u'\0') != w + keyed;
    return {word, range(m_main), range(m_recent), verify};
}

std::uint32_t TWordStartIndex::NextGeneration() const
{
    // Each call gives a new round number, so marks from older rounds in m_round stop matching and
    // nothing needs clearing between queries.
    return ++m_generation;
}

bool TWordStartIndex::FindByScan(const QStringList &Words, const TFound &Found) const
{
    // Tests every live text with one matcher per word. A text counts when all words match, and it
    // is reported at its smallest 1-based position. Texts come in id order, and a false from Found
    // ends the search with false.
    std::vector<TWordStartMatcher> matchers(Words.cbegin(), Words.cend());
    for (TId id = 0; id < m_items.size(); ++id) {
        if (!m_items[id].Live)
            continue;
        const QStringView text = Text(id);
        int pos = std::numeric_limits<int>::max();
        for (const TWordStartMatcher &matcher : matchers) {
            const int at = matcher.PosIn(text);
            if (at == 0) {
                pos = 0;
                break;
            }
            pos = std::min(pos, at);
        }
        if (pos > 0 && !Found(id, pos))
            return false;
    }
    return true;
}

bool TWordStartIndex::Find(const QStringList &Words, const TFound &Found) const
{
    // With no words, or with any empty word, true is returned without calling Found.
    if (Words.isEmpty())
        return true;
    for (const QString &word : Words) {
        if (word.isEmpty())
            return true;
    }
    // Positions at blanks are not kept: a word that begins with one is looked for in every text.
    if (std::any_of(Words.cbegin(), Words.cend(), [](const QString &w) { return w.front() == u' '; }))
        return FindByScan(Words, Found);

    SortPending();
    std::vector<TWordRanges> words;
    words.reserve(size_t(Words.size()));
    for (const QString &word : Words)
        words.push_back(RangesOf(word));
    // The rarest word first: it gives the fewest candidates to check the others on.
    std::stable_sort(words.begin(), words.end(),
                     [](const TWordRanges &a, const TWordRanges &b) { return a.Size() < b.Size(); });
    // The smallest range is empty: no text holds that word, so no text can hold them all.
    if (words.front().Size() == 0)
        return true;

    // The marks grow with m_items; new items start at round 0, which no round number ever takes.
    m_round.resize(m_items.size(), 0);
    m_pos.resize(m_items.size(), 0);
    // A query uses words.size() more round numbers. When those could wrap, all marks are reset and
    // numbering restarts at 1.
    if (m_generation > std::numeric_limits<std::uint32_t>::max() - std::uint32_t(words.size()) - 1) {
        std::fill(m_round.begin(), m_round.end(), 0);
        m_generation = 0;
    }
    m_candidates.clear();

    // Each candidate once, with its first position of the word.
    std::uint32_t round = NextGeneration();
    const TWordRanges &first = words.front();
    for (const TRange &range : {first.Main, first.Recent}) {
        for (const TEntry *e = range.Begin; e != range.End; ++e) {
            // Dead texts are skipped, and an entry is checked in full only when its key cannot
            // prove the match.
            if (!m_items[e->Item].Live || (first.Verify && !EntryHolds(*e, first.Word)))
                continue;
            if (m_round[e->Item] != round) {
                m_round[e->Item] = round;
                m_pos[e->Item] = e->Offset;
                m_candidates.push_back(e->Item);
            } else {
                m_pos[e->Item] = std::min(m_pos[e->Item], e->Offset);
            }
        }
    }

    // Every other word narrows the candidates: looked for in their texts
    // when they are few, else by walking the word's positions.
    for (size_t w = 1; w < words.size() && !m_candidates.empty(); ++w) {
        const TWordRanges &word = words[w];
        // A candidate survives this word when it carries the previous round's mark. Once it is
        // marked with the new round, further entries of the same text only lower its position.
        const std::uint32_t previous = round;
        round = NextGeneration();
        // When the candidates are fewer than a quarter of the word's entries, searching their
        // texts costs less. PosIn is 1-based, hence at - 1.
        if (m_candidates.size() * 4 < word.Size()) {
            const TWordStartMatcher matcher(word.Word);
            for (const TId id : m_candidates) {
                const int at = matcher.PosIn(Text(id));
                if (at > 0) {
                    m_round[id] = round;
                    m_pos[id] = std::min(m_pos[id], std::uint32_t(at - 1));
                }
            }
        } else {
            for (const TRange &range : {word.Main, word.Recent}) {
                for (const TEntry *e = range.Begin; e != range.End; ++e) {
                    const std::uint32_t passed = m_round[e->Item];
                    if ((passed == previous || passed == round) && (!word.Verify || EntryHolds(*e, word.Word))) {
                        m_round[e->Item] = round;
                        m_pos[e->Item] = std::min(m_pos[e->Item], e->Offset);
                    }
                }
            }
        }
        // Candidates that did not hold this word leave the list, and an empty list ends the loop
        // early.
        std::erase_if(m_candidates, [this, round](TId id) { return m_round[id] != round; });
    }

    // Each survivor is reported at its smallest 0-based start of any word plus one. Survivors come
    // in the order the first word's entries gave them, not by id, and a false from Found ends the
    // search with false.
    for (const TId id : m_candidates) {
        if (!Found(id, int(m_pos[id]) + 1))
            return false;
    }
    return true;
}

} // namespace korvane
