// The word-start index of the food tree's names, kept in line with the
// tree: the shipped categories are indexed once, the user foods and the
// recipes (the last two categories, which change while the program runs)
// are compared food by food with what was indexed before every search, and
// only foods added, renamed or removed since are indexed again.
#pragma once

#include "core/storage/WordStartIndex.h"

#include <QString>

#include <functional>
#include <vector>

namespace korvane {

class TFoodItem;
class TFoodList;
class TFoodTree;

class TFoodSearchIndex
{
public:
    /** Where a food stands in the tree. */
    struct TFoodPlace
    {
        TFoodItem *Food = nullptr;
        int Category = -1; ///< index of its category
        int Position = -1; ///< index in that category
    };
    /** Called for each food found, with its smallest word position (from 1); false stops the search. */
    using TFound = std::function<bool(const TFoodPlace &Place, int Pos)>;

    TFoodSearchIndex() = default;
    TFoodSearchIndex(const TFoodSearchIndex &) = delete;
    TFoodSearchIndex &operator=(const TFoodSearchIndex &) = delete;

    /**
     * Brings the index in line with @p Tree. A shipped category is indexed
     * again only when its list was replaced or changed its length (its foods
     * are not expected to change); the last two categories are compared food
     * by food, by identity and by name.
     */
    void Update(const TFoodTree &Tree);

    /**
     * Reports every food whose upper-case name holds each of @p Words at a
     * word start, once each and in no particular order, as of the last
     * Update. Returns false when @p Found stopped it.
     */
    bool Find(const QStringList &Words, const TFound &Found) const;

    /** How many foods are indexed. */
    qsizetype Count() const { return m_words.Count(); }
    /** Bytes held by the index, the copies of the names included. */
    std::size_t MemoryBytes() const;

private:
    // A food of a category that changes while the program runs, as indexed.
    struct TTracked
    {
        const TFoodItem *Food;
        QString Upper; ///< keeps the indexed name's text alive, so that its identity tells a rename
        TWordStartIndex::TId Id;
    };
    struct TCategory
    {
        const TFoodList *List = nullptr;
        const void *Data = nullptr; ///< the food list's storage when indexed
        std::size_t Size = 0;
        bool Tracked = false;
        TWordStartIndex::TId FirstId = 0; ///< a shipped category's foods have consecutive identifiers
        std::vector<TTracked> Foods;      ///< a tracked category's foods
    };

    void Rebuild(const TFoodTree &Tree);
    void IndexShipped(int Index, TCategory &Category);
    void RemoveShipped(const TCategory &Category);
    void SyncTracked(int Index, TCategory &Category);
    TWordStartIndex::TId AddFood(TFoodItem *Food, int Category, int Position);
    void RemoveFood(TWordStartIndex::TId Id);

    TWordStartIndex m_words;
    std::vector<TFoodPlace> m_places; ///< by identifier
    std::vector<TCategory> m_categories;
};

} // namespace korvane
