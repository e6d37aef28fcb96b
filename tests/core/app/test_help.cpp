/*
 * Tests the help system: filling the page template, resolving numbered topics from an encoded help
 * database, the back and forward history, and the classification of link targets. Topic 10 serves
 * as the page template. Any topic that cannot be shown is rendered through that template as "No
 * Help Found".
 */
#include "core/app/HelpSystem.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

using namespace korvane;

namespace {

class HelpTopics : public korvane::test::TempFolderTest
{
protected:
    // Builds a help database in the temporary folder, saves each topic under its number, commits
    // it and returns its path.
    QString MakeHelp(const std::map<int, THelpScreen> &topics)
    {
        const QString file = Path(QStringLiteral("Help.dat"));
        XMLDB db(file, HelpDBSubSign);
        for (const auto &[n, s] : topics)
            db.Save(THelpTopics::TopicNode(s), n, DataPassString(), 0);
        db.Commit();
        return file;
    }
};

} // namespace

TEST(HelpPage, TitleIsPutInBeforeTheBody)
{
    // ___topic appears twice in the template, and both places are replaced.
    const QString templ = QStringLiteral("<title>___topic</title><h1>___topic</h1><div>___content</div>");
    EXPECT_EQ(BuildHelpPage(templ, QStringLiteral("T"), QStringLiteral("B")),
              QStringLiteral("<title>T</title><h1>T</h1><div>B</div>"));
    // A body mentioning ___topic keeps it; a title holding ___content receives the body.
    EXPECT_EQ(BuildHelpPage(templ, QStringLiteral("x ___content"), QStringLiteral("has ___topic")),
              QStringLiteral("<title>x has ___topic</title><h1>x has ___topic</h1><div>has ___topic</div>"));
    // Placeholders are case-sensitive, so ___Topic is left as it is.
    EXPECT_EQ(BuildHelpPage(QStringLiteral("___Topic"), QStringLiteral("T"), {}), QStringLiteral("___Topic"));
}

TEST_F(HelpTopics, TopicsResolveThroughTheTemplate)
{
    // Topic 10 holds the template that wraps every page; topic 5 exists but cannot be reached.
    const QString file = MakeHelp({
        {10, {QStringLiteral("Template"), QStringLiteral("<h1>___topic</h1>___content")}},
        {5, {QStringLiteral("Hidden"), QStringLiteral("never shown")}},
        {24, {QStringLiteral("What is the Projected Weight?"), QStringLiteral("<p>It is...</p>")}},
    });
    THelpTopics topics(file);
    EXPECT_EQ(topics.Page(24), QStringLiteral("<h1>What is the Projected Weight?</h1><p>It is...</p>"));
    // An unreachable topic, zero, the help window tag and an unknown number all render the
    // not-found title through the template.
    EXPECT_EQ(topics.Page(5), QStringLiteral("<h1>No Help Found</h1>"));
    EXPECT_EQ(topics.Page(0), QStringLiteral("<h1>No Help Found</h1>"));
    EXPECT_EQ(topics.Page(HelpWindowTag), QStringLiteral("<h1>No Help Found</h1>"));
    EXPECT_EQ(topics.Page(999), QStringLiteral("<h1>No Help Found</h1>"));

    // With no database file, Load fails and Page still returns a not-found page.
    THelpTopics none(Path(QStringLiteral("missing.dat")));
    EXPECT_FALSE(none.Load(24));
    EXPECT_TRUE(none.Page(24).contains(QStringLiteral("No Help Found")));
}

TEST(HelpHistory, BackForwardAndDroppingForwardEntries)
{
    THelpHistory h;
    // An empty history reports -1 as its current topic.
    EXPECT_EQ(h.Current(), -1);
    h.Open(20);
    h.Follow(24);
    h.Follow(27);
    EXPECT_TRUE(h.CanGoBack());
    EXPECT_FALSE(h.CanGoForward());
    h.Back();
    h.Back();
    EXPECT_EQ(h.Current(), 20);
    EXPECT_FALSE(h.CanGoBack());
    // Going back from the first entry stays on it.
    h.Back();
    EXPECT_EQ(h.Current(), 20);
    EXPECT_TRUE(h.CanGoForward());
    h.Follow(31); // drops 24 and 27
    EXPECT_EQ(h.Topics(), (QList<int>{20, 31}));
    EXPECT_FALSE(h.CanGoForward());
    // Open starts a new history that holds only the opened topic.
    h.Open(200);
    EXPECT_EQ(h.Topics(), QList<int>{200});
    EXPECT_EQ(h.Position(), 0);
}

TEST(HelpLinks, Classification)
{
    struct Case
    {
        QString href;
        THelpLink::Action action;
        int topic;
    };
    // Only a # followed by digits names a topic, with or without a page before it. Web and mail
    // links open outside, while file links, local paths and other anchors are ignored. A target
    // with no # is followed normally, and so is one with nothing after the #.
    const Case cases[] = {
        {QStringLiteral("#24"), THelpLink::ShowTopic, 24},
        {QStringLiteral("help.htm#300"), THelpLink::ShowTopic, 300},
        {QStringLiteral("page.htm"), THelpLink::FollowNormally, 0},
        {QStringLiteral("#"), THelpLink::FollowNormally, 0},
        {QStringLiteral("#https://example.org/korvane"), THelpLink::OpenExternal, 0},
        {QStringLiteral("#mailto:help@example.org"), THelpLink::OpenExternal, 0},
        {QStringLiteral("#file:///bin/sh"), THelpLink::Ignore, 0},
        {QStringLiteral("#/usr/bin/xterm"), THelpLink::Ignore, 0},
        {QStringLiteral("#top"), THelpLink::Ignore, 0},
    };
    for (const Case &c : cases) {
        const THelpLink link = ClassifyHelpLink(c.href);
        EXPECT_EQ(link.action, c.action) << c.href.toStdString();
        EXPECT_EQ(link.topic, c.topic) << c.href.toStdString();
    }
}
