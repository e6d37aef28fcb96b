/*
 * Checks how a single weigh-in is stored as an SWeight XML node and read back, and the list
 * helpers that find, delete and sort weigh-ins by whole day. With the EnergyTest fixture it also
 * checks that ReplaceWeighIns makes the stored weigh-ins match a list exactly, even an empty one.
 * It also checks which weigh-in LastReportedWeighIn picks.
 */
#include "EnergyTestSupport.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

using namespace korvane;
using namespace korvane::test;

namespace {

TEST(WeightStatStoredForm, OptionalValuesAreWrittenOnlyWhenSet)
{
    TWeightStat w;
    w.Weight = 81.25;
    // With only a weight set the node carries a single attribute, and the unset body fat and
    // restart flag are not written.
    auto x = w.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SWeight"));
    EXPECT_EQ(x->Attrs.size(), 1);
    EXPECT_EQ(x->FindAttr(u"BFP"), nullptr);
    EXPECT_EQ(x->FindAttr(u"RCE"), nullptr);

    w.BodyFatPerc = 18.5f;
    w.RestartCalorieEstimations = true;
    x = w.CopyToXML();
    // A set restart flag is written as -1, and rendering and parsing the node restores all three
    // values.
    EXPECT_EQ(x->GetAttrS(u"RCE"), QStringLiteral("-1"));
    TWeightStat back;
    back.CopyFromXML(*XMLNode::Parse(x->Render()));
    EXPECT_EQ(back.Weight, 81.25);
    EXPECT_EQ(back.BodyFatPerc, 18.5f);
    EXPECT_TRUE(back.RestartCalorieEstimations);
}

TEST(WeightStatStoredForm, RestartFlagTexts)
{
    // -1, 1 and either case of true read as set; 0, False, empty and any other text read as
    // cleared.
    const std::pair<const char *, bool> cases[] = {{"-1", true}, {"True", true},   {"true", true}, {"1", true},
                                                   {"0", false}, {"False", false}, {"", false},    {"maybe", false}};
    for (const auto &[text, expected] : cases) {
        XMLNode x(QStringLiteral("SWeight"));
        x.AddAttr(QStringLiteral("W"), QStringLiteral("80"));
        x.AddAttr(QStringLiteral("BFP"), QString());
        x.AddAttr(QStringLiteral("RCE"), QString::fromLatin1(text));
        TWeightStat w;
        w.CopyFromXML(x);
        EXPECT_EQ(w.RestartCalorieEstimations, expected) << text;
        // An empty BFP attribute reads as -1, meaning no body fat.
        EXPECT_EQ(w.BodyFatPerc, -1);
    }
    TWeightStat w;
    // A node with no attributes at all is refused with EInvalidXMLFile.
    EXPECT_THROW(w.CopyFromXML(XMLNode(QStringLiteral("SWeight"))), EInvalidXMLFile);
}

TEST(WeighInList, FindDeleteSort)
{
    const double d1 = Day(2025, 3, 1);
    const double d2 = Day(2025, 3, 5);
    const double d3 = Day(2025, 2, 20);
    TWeightDataList list{{80, -1, d1, false}, {79, 18, d2 + 0.5, true}, {81, -1, d3, false}};

    // Lookups match by whole day, so the weigh-in stored at d2 + 0.5 is found at d2 and at d2 +
    // 0.9 but not at d2 + 1.
    ASSERT_NE(FindWeighInData(list, d2), nullptr);
    EXPECT_EQ(FindWeighInData(list, d2 + 0.9)->Weight, 79);
    EXPECT_EQ(FindWeighInData(list, d2 + 1), nullptr);

    // true sorts oldest first and false sorts newest first.
    SortWeighInData(list, true);
    EXPECT_EQ(list[0].WeighInDate, d3);
    EXPECT_EQ(list[2].Weight, 79);
    SortWeighInData(list, false);
    EXPECT_EQ(list[0].Weight, 79);
    EXPECT_EQ(list[2].WeighInDate, d3);

    // Deleting also matches by day, so d1 + 0.3 removes the d1 entry and a second delete finds
    // nothing.
    EXPECT_TRUE(DeleteWeighInData(list, d1 + 0.3));
    EXPECT_FALSE(DeleteWeighInData(list, d1));
    EXPECT_EQ(list.size(), 2);
}

using WeighIns = EnergyTest;

TEST_F(WeighIns, ReplaceRewritesEveryWeighIn)
{
    AddWeighIn(Today() - 30, 85);
    AddWeighIn(Today() - 20, 84, 22);
    CommitAll();

    TWeightDataList list = CopyWeighIns();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1], (TWeightData{84, 22, Today() - 20, false}));

    // Edit as the bodyweight log does: drop one, change one, add two.
    DeleteWeighInData(list, Today() - 30);
    FindWeighInData(list, Today() - 20)->RestartCalorieEstimations = true;
    list.append({83, -1, Today(), false});
    list.append({83.5, 21, Today() - 5, false});
    SortWeighInData(list, true);
    ReplaceWeighIns(list);

    // The dropped weigh-in's record is gone right after the call, before any reopen.
    EXPECT_EQ(FindDatedRecord(TWeightStat::Kind, Today() - 30), nullptr);
    Reopen();
    const TWeightDataList stored = CopyWeighIns();
    EXPECT_EQ(stored, list);
    EXPECT_EQ(WeighInList().size(), 3u);

    // An empty list removes every stored weigh-in.
    ReplaceWeighIns({});
    Reopen();
    EXPECT_TRUE(CopyWeighIns().isEmpty());
}

TEST_F(WeighIns, LastReported)
{
    // With nothing logged the answer is -1.
    EXPECT_EQ(LastReportedWeighIn(), -1);
    AddWeighIn(Today() + 2, 90);
    EXPECT_EQ(LastReportedWeighIn(), 90); // only future ones: the newest
    AddWeighIn(Today() + 1, 89);
    EXPECT_EQ(LastReportedWeighIn(), 90);
    // Once a weigh-in on or before today exists, the future ones are passed over and the newest of
    // the others, today's 86, is returned.
    AddWeighIn(Today() - 10, 85);
    AddWeighIn(Today(), 86);
    EXPECT_EQ(LastReportedWeighIn(), 86);
}

} // namespace
