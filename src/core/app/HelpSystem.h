// Help topics: numbered HTML pages kept in "Help.dat", shown through a page
// template, with a back/forward history of the topics visited.
#pragma once

#include "core/storage/XMLDatabase.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace korvane {

/** Kind tag of "Help.dat". */
constexpr int32_t HelpDBSubSign = 1394257;
/** The topic whose content is the page template. */
constexpr int HelpTemplateTopic = 10;
/** Help tag of the help window itself: F1 there finds nothing. */
constexpr int HelpWindowTag = -666;

/** One topic in memory. */
struct THelpScreen
{
    QString HelpTopic;
    QString HelpContent;
    bool operator==(const THelpScreen &) const = default;
};

/** The topics of "Help.dat", read on demand. */
class THelpTopics
{
public:
    /** Opens the topic file; a missing file gives a source without topics. */
    explicit THelpTopics(const QString &fileName);
    ~THelpTopics();

    /** The topic with that number, or none. */
    std::optional<THelpScreen> Load(int number);
    /** The template page, empty when the file has none. */
    QString Template();

    /** The title and body to show for a topic number: "No Help Found" for numbers up to 10 and missing ones. */
    THelpScreen Resolve(int number);
    /** The complete page of a topic: the template with the title, then the body, put in. */
    QString Page(int number);

    /** Writes a topic the way the build tool stores it. */
    static std::unique_ptr<XMLNode> TopicNode(const THelpScreen &screen);

private:
    std::unique_ptr<XMLDB> m_db;
    std::optional<QString> m_template;
};

/** Puts title and body into the template: every "___topic" first, then every "___content". */
QString BuildHelpPage(const QString &pageTemplate, const QString &title, const QString &body);

/** The topics visited in the help window and the position of the one shown. */
class THelpHistory
{
public:
    /** Starts over with just @p topic. */
    void Open(int topic);
    /** Drops everything after the current position and moves to @p topic. */
    void Follow(int topic);
    bool CanGoBack() const { return m_position > 0; }
    bool CanGoForward() const { return m_position >= 0 && m_position < m_topics.size() - 1; }
    void Back();
    void Forward();
    /** The topic shown, or -1 before the first Open. */
    int Current() const { return m_position < 0 ? -1 : m_topics[m_position]; }
    const QList<int> &Topics() const { return m_topics; }
    qsizetype Position() const { return m_position; }

private:
    QList<int> m_topics;
    qsizetype m_position = -1;
};

/** What following a link inside a help page does. */
struct THelpLink
{
    enum Action {
        FollowNormally, ///< a link without a "#n" part
        ShowTopic,      ///< "#n": show topic n
        OpenExternal,   ///< the text after "#" is a web or mail address
        Ignore,         ///< anything else after "#": not followed
    };
    Action action = FollowNormally;
    int topic = 0;
    QString target;
};

/**
 * A web or mail address (http, https, mailto): the only kind of address the
 * program hands to the desktop, which would otherwise also open files or
 * start programs for other kinds.
 */
bool IsWebOrMailAddress(const QUrl &url);

/** Classifies a link of a help page. */
THelpLink ClassifyHelpLink(const QString &href);

} // namespace korvane
