#include "CliSession.h"

#include "CliArgs.h"
#include "CliError.h"
#include "Output.h"
#include "Password.h"

#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/ShippedData.h"
#include "core/app/SingleInstance.h"
#include "core/app/UsersData.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/storage/VarConsts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace korvane::cli {

namespace {

bool g_writingSession = false;

/** Copies every file of @p From (sub-folders when @p Deep) into @p To. */
void CopyFiles(const QString &From, const QString &To, bool Deep)
{
    if (!QDir().mkpath(To))
        throw TCliError(QStringLiteral("cannot create the working folder %1").arg(To));
    const QDir source(From);
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = To + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (Deep)
                CopyFiles(entry.filePath(), target, true);
            continue;
        }
        // A commit in progress elsewhere writes through a ".tmp" file first;
        // the folder's lock belongs to the folder, not to a copy of it.
        if (entry.fileName() == TSingleInstance::LockFileName())
            continue;
        if (entry.suffix().compare(u"tmp", Qt::CaseInsensitive) == 0)
            continue;
        if (!QFile::copy(entry.filePath(), target))
            throw TCliError(QStringLiteral("cannot read %1").arg(entry.filePath()));
    }
}

/** What a writing command leaves undone when it cannot have the data folder. */
QString NotWritten(const QStringList &Words)
{
    const QString command = QStringList(Words.mid(0, 2)).join(u' ');
    if (command.startsWith(QStringLiteral("weigh-in")))
        return QStringLiteral("the weigh-in was not written");
    if (command == u"food log")
        return QStringLiteral("the portion was not logged");
    if (command == u"activity log")
        return QStringLiteral("the activity was not logged");
    if (command.startsWith(QStringLiteral("backup")))
        return QStringLiteral("no backup was made");
    return QStringLiteral("nothing was written");
}

/** Seconds of --wait: a number from 0 to 3600; 5 when not given. */
int WaitMilliseconds(const TCliArgs &Args)
{
    if (!Args.Has(QStringLiteral("wait")))
        return 5000;
    bool ok = false;
    const double seconds = Args.Value(QStringLiteral("wait")).toDouble(&ok);
    if (!ok || !(seconds >= 0 && seconds <= 3600))
        throw UsageError(QStringLiteral("--wait takes a number of seconds from 0 to 3600, not \"%1\"")
                             .arg(Args.Value(QStringLiteral("wait"))));
    return static_cast<int>(seconds * 1000 + 0.5);
}

} // namespace

void AcquireDataFolder(TSingleInstance &Lock, const TCliArgs &Args, const QString &DataFolder)
{
    const int waitMs = WaitMilliseconds(Args);
    if (Lock.TryAcquire(waitMs))
        return;
    if (!Lock.Busy()) {
        throw TCliError(QStringLiteral("%1; %2").arg(Lock.ErrorString(), NotWritten(Args.Words())));
    }
    throw TCliError(QStringLiteral("the data folder %1 is in use by %2; %3, try again when it has finished")
                        .arg(DataFolder, Lock.Holder().Describe(), NotWritten(Args.Words())),
                    exBusy);
}

TCliSession::TCliSession(const TCliArgs &Args, TAccess Access) : m_args(Args), m_access(Access)
{
    if (m_args.Has(QStringLiteral("data-folder"))) {
        const QFileInfo folder(m_args.Value(QStringLiteral("data-folder")));
        if (!folder.isDir())
            throw TCliError(QStringLiteral("the data folder %1 does not exist").arg(folder.filePath()));
        SetDataFolder(folder.absoluteFilePath());
    }
    // Reading commands create and change nothing: a missing data folder simply
    // has no accounts. Writing commands create it private, and take group and
    // other access away from one an earlier version left open.
    if (m_access == TAccess::Write) {
        m_dataFolder = DataFolder();
        TightenDataFolder();
    } else {
        m_dataFolder = DataFolderLocation();
    }

    if (m_access == TAccess::Write) {
        m_lock = std::make_unique<TSingleInstance>(m_dataFolder);
        AcquireDataFolder(*m_lock, m_args, m_dataFolder);
    }
    // What the program sets up at start before anyone logs in; the shared
    // dictionaries follow at the login.
    StartProgram();
}

TCliSession::~TCliSession()
{
    if (LoggedIn()) {
        try {
            Logoff();
        } catch (...) {
            // Reported by the caller's own error already.
        }
    }
    g_writingSession = false;
    try {
        StopProgram();
    } catch (...) {
        // Nothing of the command's depends on it any more.
    }
    SetDataFolder(QString());
}

bool TCliSession::WritingSessionOpen()
{
    return g_writingSession;
}

QString TCliSession::ObtainPassword(const TUser &User) const
{
    if (m_args.Has(QStringLiteral("password-file")))
        return ReadPasswordFile(m_args.Value(QStringLiteral("password-file")));
    if (!User.HasPassword())
        return {};
    if (!StdinIsTerminal()) {
        throw TCliError(QStringLiteral("the account \"%1\" has a password: give it with --password-file FILE, "
                                       "or run on a terminal to type it")
                            .arg(User.UName));
    }
    return AskPasswordOnTerminal(QStringLiteral("Password for %1: ").arg(User.UName));
}

QString TCliSession::MakePrivateCopy(const QString &UserFolder)
{
    m_copy = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-cli-XXXXXX"));
    if (!m_copy->isValid())
        throw TCliError(QStringLiteral("cannot create a working folder: %1").arg(m_copy->errorString()));
    const QString root = m_copy->path();
    if (QFileInfo(m_dataFolder).isDir())
        CopyFiles(m_dataFolder, root, false);
    SetDataFolder(root);
    if (UserFolder.isEmpty())
        return {};
    const QString userCopy = root + u'/' + QFileInfo(UserFolder).fileName();
    CopyFiles(UserFolder, userCopy, true);
    return userCopy;
}

void TCliSession::LoadDictionariesWithoutAccount()
{
    if (m_access != TAccess::Read)
        throw TCliError(QStringLiteral("a writing command needs an account"));
    MakePrivateCopy(QString());
    // Only into the private copy: the data folder itself is never written.
    InstallShippedData(ShippedDataFolders());
    LoadSharedDictionaries();
}

TUser &TCliSession::LogIn()
{
    const QString name = m_args.Value(QStringLiteral("user"));
    if (!m_args.Has(QStringLiteral("user")) || name.isEmpty())
        throw UsageError(QStringLiteral("name the account with --user NAME (korvane-cli users lists them)"));

    TUser *found = nullptr;
    for (const auto &user : UserList()) {
        if (user->UName != name)
            continue;
        if (found)
            throw TCliError(QStringLiteral("more than one account is named \"%1\"").arg(name));
        found = user.get();
    }
    if (!found)
        throw TCliError(QStringLiteral("there is no account named \"%1\" (korvane-cli users lists them)").arg(name));

    QString password = ObtainPassword(*found);
    TUser *user = found;
    if (m_access == TAccess::Read) {
        const QString folder = MakePrivateCopy(found->UDir);
        auto copy = TUser::CreateFromLogFile(FindFileNoCase(folder, QStringLiteral("LI.DAT")));
        FreeUserList();
        user = &AddUser(std::move(copy));
    }
    const bool accepted = user->CheckPassword(password);
    password.fill(u'\0');
    if (!accepted)
        throw TCliError(QStringLiteral("wrong password for \"%1\"").arg(name));

    // The program loads the shared dictionaries before anyone logs in; the
    // login's one-time enrichment of old frequent foods and logs needs them.
    // A reading session loads them from its private copy.
    LoadSharedDictionaries();
    LoginStart(*user);
    g_writingSession = m_access == TAccess::Write;
    return *user;
}

void TCliSession::Close()
{
    Logoff();
    g_writingSession = false;
}

void InSession(const TCliArgs &Args, TAccess Access, const std::function<void(TCliSession &)> &Body)
{
    TCliSession session(Args, Access);
    try {
        Body(session);
        session.Close();
    } catch (const TCliError &) {
        throw;
    } catch (const std::exception &e) {
        if (TCliSession::WritingSessionOpen()) {
            ErrLine(DescribeException(e) + QStringLiteral("; the command's changes were not written"));
            std::_Exit(exFailed);
        }
        throw;
    }
}

} // namespace korvane::cli
