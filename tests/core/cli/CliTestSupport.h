// Helpers of the korvane-cli tests: a temporary data folder with accounts
// made by the core, and runs of the built program on it.
#pragma once

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/SingleInstance.h"
#include "core/app/UsersData.h"
#include "core/nutrition/SharedDictionaries.h"
#include "core/storage/DayNumber.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace korvane::test {

/** A small food database in the shipped layout. */
inline const char *SampleFoods()
{
    return "<FDB>\r\n"
           "<Cat name=\"Dairy and Egg Products\">\r\n"
           "<F name=\"Egg, whole, raw\" E=\"143\" P=\"12.6\" F=\"9.5\" C=\"0.7\" O=\"\">"
           "<u mod=\"1\" desc=\"large\" gr=\"50\"></u></F>\r\n"
           "<F name=\"Milk, whole\" E=\"61\" P=\"3.2\" F=\"3.3\" C=\"4.8\" O=\"\">"
           "<u mod=\"1\" desc=\"cup\" gr=\"244\"></u></F>\r\n"
           "<F name=\"Eggnog\" E=\"88\" P=\"4.6\" F=\"4.2\" C=\"8.1\" A=\"0\" O=\"\"></F>\r\n"
           "</Cat>\r\n"
           "<Cat name=\"Baked Products\">\r\n"
           "<F name=\"Bread, egg\" E=\"287\" P=\"9.5\" F=\"6\" C=\"47.8\" FI=\"2.3\" O=\"\">"
           "<u mod=\"1\" desc=\"slice\" gr=\"40\"></u></F>\r\n"
           "<F name=\"Veggie burger\" E=\"177\" P=\"15.7\" F=\"6.3\" C=\"14.3\" O=\"\"></F>\r\n"
           "<F name=\"Pasta, cooked\" E=\"158\" P=\"5.8\" F=\"0.9\" C=\"30.9\" FI=\"1.8\" O=\"\">"
           "<u mod=\"1\" desc=\"cup\" gr=\"140\"></u></F>\r\n"
           "</Cat>\r\n"
           "<Cat name=\"Fats and Oils\">\r\n"
           "<F name=\"Olive oil\" E=\"884\" P=\"0\" F=\"100\" C=\"0\" O=\"\">"
           "<u mod=\"1\" desc=\"tbsp\" gr=\"13.5\"></u></F>\r\n"
           "</Cat>\r\n"
           "</FDB>\r\n";
}

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QJsonDocument Json() const { return QJsonDocument::fromJson(out); }
};

/** A data folder of its own per test, with the account "Alex" (no password, metric, kcal). */
class CliTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_metric = Configurator().MetricSystem();
        m_energy = Configurator().EnergySystem();
        m_float = Configurator().FloatingChar();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(u'.');
        ASSERT_TRUE(QDir().mkpath(DataDir()));
        SetDataFolder(DataDir());
        // As after the program's first start: the food database and the
        // stores beside it are there.
        SaveNodeToFile(*XMLNode::Parse(QByteArray(SampleFoods())), DataDir() + QStringLiteral("/foods.dat"),
                       DataPassString());
        StartProgram();
        LoadSharedDictionaries();
        CreateUser(QStringLiteral("Alex"), QString(), 82);
    }

    void TearDown() override
    {
        Logoff();
        StopProgram();
        FreeUserList();
        SetDataFolder(QString());
        Configurator().SetMetricSystem(m_metric);
        Configurator().SetEnergySystem(m_energy);
        Configurator().SetFloatingChar(m_float);
    }

    QString DataDir() const { return Path(QStringLiteral("data")); }

    /** A man of 30 (on 1 January), 180 cm, moderately active, weighing @p weight kg today. */
    TUser &CreateUser(const QString &name, const QString &password, double weight)
    {
        TNewUserData data;
        data.Name = name;
        data.Password = password;
        data.BirthDate = DateToDayNumber(QDate(TodayDate().year() - 30, 1, 1));
        data.Height = 180;
        data.Weight = weight;
        data.Sex = sexMale;
        data.ActivityLevel = 1;
        TUser &user = CreateNewUser(data);
        Logoff();
        return user;
    }

    /** Logs the account in here, as the program would; the caller logs off before the next run. */
    void LogInHere(const QString &name)
    {
        LoadUserList();
        for (const auto &user : UserList()) {
            if (user->UName == name) {
                LoginStart(*user);
                return;
            }
        }
        FAIL() << "no account " << name.toStdString();
    }

    /** Adds a weight exercise called @p name to the dictionary and returns its ID. */
    static int32_t AddWeightExercise(const QString &name)
    {
        OpenDrillDB();
        TDrill drill;
        drill.Name = name;
        drill.DrillTDM = tdmWeight;
        SaveDrill(drill);
        CloseDrillDB();
        LoadDrillDB();
        return drill.DID;
    }

    /** Runs korvane-cli on the test's data folder. */
    CliRun Run(QStringList args, const QByteArray &input = {}) const
    {
        args.prepend(DataDir());
        args.prepend(QStringLiteral("--data-folder"));
        return RunProgram(args, input);
    }

    static CliRun RunProgram(const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.start(QStringLiteral(KORVANE_CLI), args);
        if (!p.waitForStarted(30000))
            return {};
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        CliRun run;
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        return run;
    }

    /** Every file under the data folder with a digest of its bytes (the folder's lock aside). */
    QMap<QString, QString> Snapshot() const
    {
        QMap<QString, QString> files;
        QDirIterator it(DataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (it.fileName() == TSingleInstance::LockFileName())
                continue;
            files.insert(
                QDir(DataDir()).relativeFilePath(file),
                QString::fromLatin1(QCryptographicHash::hash(ReadFile(file), QCryptographicHash::Sha1).toHex()));
        }
        return files;
    }

    /** The files added, removed or changed since @p before, by name. */
    QStringList ChangedSince(const QMap<QString, QString> &before) const
    {
        const QMap<QString, QString> now = Snapshot();
        QStringList changed;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                changed << it.key();
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!now.contains(it.key()))
                changed << it.key();
        }
        return changed;
    }

    static QString Iso(double day) { return DayNumberToDate(day).toString(Qt::ISODate); }

private:
    TMetricSystem m_metric = msMetric;
    TEnergySystem m_energy = eCalories;
    QChar m_float = u'.';
};

} // namespace korvane::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QJsonValue &v, std::ostream *os)
{
    *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE
