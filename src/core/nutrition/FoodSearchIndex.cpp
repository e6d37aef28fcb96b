/*
 * Keeps a word-start index of food names in step with a food tree, and maps each index identifier
 * to where that food stands in the tree (food, category, position). Update first checks that the
 * categories are the same list objects in the same order; if not, Rebuild starts from nothing.
 * Otherwise a shipped category is indexed again only when its list's storage or length moved, and
 * it is removed by its consecutive identifier range. A tracked category keeps one record per food
 * (pointer, name string, identifier) that SyncTracked diffs against the list. AddFood and
 * RemoveFood are the only writers of m_places, which Find reads to turn hits into places.
 */
#include "FoodSearchIndex.h"

#include "FoodData.h"

#include <QHash>

namespace korvane {

void TFoodSearchIndex::Update(const TFoodTree &Tree)
{
    const size_t count = Tree.Categories.size();
    // A category added, removed or replaced by another list object makes same false, and that
    // forces a full rebuild.
    bool same = m_categories.size() == count;
    for (size_t c = 0; same && c < count; ++c)
        same = m_categories[c].List == Tree.Categories[c].get();
    if (!same) {
        Rebuild(Tree);
        return;
    }
    for (size_t c = 0; c < count; ++c) {
        TCategory &category = m_categories[c];
        if (category.Tracked) {
            SyncTracked(int(c), category);
        } else if (category.Data != category.List->FList.data() || category.Size != category.List->FList.size()) {
            // The old identifier range goes first; IndexShipped then records a new FirstId, equal
            // to m_places.size() at that moment.
            RemoveShipped(category);
            IndexShipped(int(c), category);
        }
    }
}

void TFoodSearchIndex::Rebuild(const TFoodTree &Tree)
{
    m_words = TWordStartIndex();
    m_places.clear();
    m_categories.clear();
    const size_t count = Tree.Categories.size();
    // One place per food of the tree, so that indexing every category does not regrow the vector.
    m_places.reserve(size_t(Tree.FoodCount()));
    m_categories.resize(count);
    for (size_t c = 0; c < count; ++c) {
        TCategory &category = m_categories[c];
        category.List = Tree.Categories[c].get();
        // The user foods and the recipes: the last two categories.
        category.Tracked = c + 2 >= count;
        if (category.Tracked)
            SyncTracked(int(c), category);
        else
            IndexShipped(int(c), category);
    }
    // Settle runs once after the bulk build; the incremental paths in Update do not call it.
    m_words.Settle();
}

TWordStartIndex::TId TFoodSearchIndex::AddFood(TFoodItem *Food, int Category, int Position)
{
    const TWordStartIndex::TId id = m_words.Add(Food->UpperName());
    // Grows m_places so that the new identifier is a valid slot.
    if (m_places.size() <= id)
        m_places.resize(size_t(id) + 1);
    m_places[id] = {Food, Category, Position};
    return id;
}

void TFoodSearchIndex::RemoveFood(TWordStartIndex::TId Id)
{
    m_words.Remove(Id);
    // The slot is reset to an empty place (null food, -1, -1), not erased, so later identifiers
    // keep their slots.
    m_places[Id] = TFoodPlace();
}

void TFoodSearchIndex::IndexShipped(int Index, TCategory &Category)
{
    const auto &list = Category.List->FList;
    Category.Data = list.data();
    Category.Size = list.size();
    Category.FirstId = TWordStartIndex::TId(m_places.size());
    for (size_t i = 0; i < list.size(); ++i)
        AddFood(list[i].get(), Index, int(i));
}

void TFoodSearchIndex::RemoveShipped(const TCategory &Category)
{
    for (size_t i = 0; i < Category.Size; ++i)
        RemoveFood(Category.FirstId + TWordStartIndex::TId(i));
}

void TFoodSearchIndex::SyncTracked(int Index, TCategory &Category)
{
    const auto &list = Category.List->FList;
    auto &foods = Category.Foods;
    // Unchanged as far as the foods stand where they stood, with the same name.
    size_t same = 0;
    // Counts the unchanged prefix. A food counts as unchanged only when the pointer is the same
    // and the name is the same string storage (constData). Equal text held in a new string
    // therefore counts as a rename. For example, if foods A, B, C became A, B', C, same stops at
    // 1.
    const size_t common = std::min(foods.size(), list.size());
    while (same < common && foods[same].Food == list[same].get()
           && foods[same].Upper.constData() == list[same]->UpperName().constData())
        ++same;
    // Same length and every food matched: nothing to do.
    if (same == foods.size() && same == list.size())
        return;

    // Foods past the prefix are moved into a hash keyed by food pointer, so reordered foods can be
    // found again.
    QHash<const TFoodItem *, TTracked> before;
    before.reserve(qsizetype(foods.size() - same));
    for (size_t i = same; i < foods.size(); ++i)
        before.insert(foods[i].Food, std::move(foods[i]));
    foods.resize(same);
    for (size_t i = same; i < list.size(); ++i) {
        TFoodItem *food = list[i].get();
        const QString &upper = food->UpperName();
        const auto known = before.find(food);
        // The same food under the same name storage keeps its identifier; only its place is
        // rewritten, because its position may have shifted.
        if (known != before.end() && known->Upper.constData() == upper.constData()) {
            m_places[known->Id] = {food, Index, int(i)};
            foods.push_back(std::move(*known));
        } else {
            // A renamed food loses its old identifier and is indexed again under its new name.
            if (known != before.end())
                RemoveFood(known->Id);
            foods.push_back({food, upper, AddFood(food, Index, int(i))});
        }
        if (known != before.end())
            before.erase(known);
    }
    // Entries still left in before were not found in the list, so they are gone from the tree.
    for (const TTracked &gone : std::as_const(before))
        RemoveFood(gone.Id);
}

bool TFoodSearchIndex::Find(const QStringList &Words, const TFound &Found) const
{
    return m_words.Find(Words, [this, &Found](TWordStartIndex::TId id, int pos) { return Found(m_places[id], pos); });
}

std::size_t TFoodSearchIndex::MemoryBytes() const
{
    // Counts vector capacities, not sizes, so memory reserved but unused is included.
    std::size_t bytes =
        m_words.MemoryBytes() + m_places.capacity() * sizeof(TFoodPlace) + m_categories.capacity() * sizeof(TCategory);
    for (const TCategory &category : m_categories)
        bytes += category.Foods.capacity() * sizeof(TTracked);
    return bytes;
}

} // namespace korvane
