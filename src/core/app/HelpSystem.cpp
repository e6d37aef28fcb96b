/*
 * Reads numbered help topics from an XML database, puts them into an HTML template and tracks
 * navigation between them. THelpTopics opens the database only when the file exists and caches the
 * template topic after the first request. Page combines Resolve and Template through
 * BuildHelpPage. THelpHistory keeps a browser-like list of topics with a position, and
 * ClassifyHelpLink decides what a click on a link inside a page does.
 */
#include "HelpSystem.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include <QFileInfo>
#include <QUrl>

namespace korvane {

THelpTopics::THelpTopics(const QString &fileName)
{
    // A missing file leaves m_db null, so every Load returns none.
    if (QFileInfo::exists(fileName))
        m_db = std::make_unique<XMLDB>(fileName, HelpDBSubSign);
}

THelpTopics::~THelpTopics() = default;

std::optional<THelpScreen> THelpTopics::Load(int number)
{
    if (!m_db)
        return std::nullopt;
    const XMLNode *node = nullptr;
    try {
        node = m_db->Load(number, DataPassString(), 0);
    } catch (const EKorvaneError &) {
        return std::nullopt; // a damaged topic reads as a missing one
    }
    // A null node means the database has no topic with that number.
    if (!node)
        return std::nullopt;
    return THelpScreen{node->GetAttrS(u"Topic"), node->GetAttrS(u"Content")};
}

QString THelpTopics::Template()
{
    // The result is cached even when it is empty, so a file without a template is read only once.
    if (!m_template) {
        const auto screen = Load(HelpTemplateTopic);
        m_template = screen ? screen->HelpContent : QString();
    }
    return *m_template;
}

THelpScreen THelpTopics::Resolve(int number)
{
    // Numbers up to the template topic, including the template itself, are never shown as topics.
    if (number > HelpTemplateTopic) {
        if (auto screen = Load(number))
            return *screen;
    }
    return THelpScreen{QStringLiteral("No Help Found"), QString()};
}

QString THelpTopics::Page(int number)
{
    const THelpScreen screen = Resolve(number);
    QString page = Template();
    if (page.isEmpty()) // no template shipped: a plain page still shows the topic
        page = QStringLiteral("<html><body><h1>___topic</h1>___content</body></html>");
    return BuildHelpPage(page, screen.HelpTopic, screen.HelpContent);
}

std::unique_ptr<XMLNode> THelpTopics::TopicNode(const THelpScreen &screen)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("Help"));
    node->AddAttr(QStringLiteral("Topic"), screen.HelpTopic);
    node->AddAttr(QStringLiteral("Content"), screen.HelpContent);
    return node;
}

QString BuildHelpPage(const QString &pageTemplate, const QString &title, const QString &body)
{
    QString page = pageTemplate;
    // The title goes in first, so a title containing "___content" has the body put in there as
    // well.
    page.replace(QStringLiteral("___topic"), title);
    page.replace(QStringLiteral("___content"), body);
    return page;
}

void THelpHistory::Open(int topic)
{
    m_topics = {topic};
    m_position = 0;
}

void THelpHistory::Follow(int topic)
{
    // Following a link before any Open starts a new history.
    if (m_position < 0) {
        Open(topic);
        return;
    }
    // Forward entries are dropped: with [1,2,3] at position 0, Follow(7) gives [1,7] at position
    // 1.
    m_topics.resize(m_position + 1);
    m_topics.append(topic);
    m_position = m_topics.size() - 1;
}

void THelpHistory::Back()
{
    if (CanGoBack())
        --m_position;
}

void THelpHistory::Forward()
{
    if (CanGoForward())
        ++m_position;
}

bool IsWebOrMailAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

THelpLink ClassifyHelpLink(const QString &href)
{
    const qsizetype hash = href.indexOf(u'#');
    // A link with no '#', or one shorter than two characters, is followed as it stands.
    if (hash < 0 || href.size() < 2)
        return {THelpLink::FollowNormally, 0, href};
    const QString rest = href.mid(hash + 1);
    bool isNumber = false;
    const int topic = rest.toInt(&isNumber);
    // Everything after the first '#' is used, so both "#12" and "page.html#12" show topic 12.
    if (isNumber)
        return {THelpLink::ShowTopic, topic, {}};
    // Only addresses that open a browser or a mail program are handed to the
    // system; a help page must never make it start a program or open a file.
    if (IsWebOrMailAddress(QUrl(rest, QUrl::StrictMode)))
        return {THelpLink::OpenExternal, 0, rest};
    return {THelpLink::Ignore, 0, rest};
}

} // namespace korvane
