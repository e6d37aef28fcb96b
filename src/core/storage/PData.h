// Dated records: at most one record per kind and day, kept in per-period
// record databases of the user folder ("PS" + period digit + year + ".dat"),
// with a per-kind index of all days built at login.
#pragma once

#include "XMLDatabase.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class TDBC;

/** First and last kind code the index keeps (111 to 122 have record kinds). */
constexpr int32_t FirstDatedKind = 111;
constexpr int32_t LastDatedKind = 133;
constexpr int DatedKindCount = LastDatedKind - FirstDatedKind + 1;
/** Kind tag of the period files. */
constexpr int32_t PeriodFileSubSign = 666;

/** Base of every dated record kind. */
class TDBD
{
public:
    virtual ~TDBD() = default;
    virtual void CopyFromXML(const XMLNode &X) = 0;
    /** The stored form of the fields as they are; changes nothing. */
    virtual std::unique_ptr<XMLNode> CopyToXML() const = 0;
    /**
     * The first step of TDBC::Save: a kind that keeps values derived from
     * other records fills in the missing ones here, before CopyToXML.
     */
    virtual void CompleteForSave() {}

    /** The holder of this record, or none while it is not in the index. */
    TDBC *Parent = nullptr;
};

/** Makes an empty record of a kind. */
using TDatedKindFactory = std::unique_ptr<TDBD> (*)();

/** Lets a record kind join the index; the storage layer knows no kind itself. */
void RegisterDatedKind(int32_t Kind, TDatedKindFactory Factory);

/** Lets the record kind @p T join the index under the code @p Kind. */
template <class T>
void RegisterDatedKind(int32_t Kind)
{
    RegisterDatedKind(Kind, []() -> std::unique_ptr<TDBD> { return std::make_unique<T>(); });
}
/** A new empty record of that kind code, or none for a code without a kind. */
std::unique_ptr<TDBD> CreateDatedRecord(int32_t Kind);

/** The per-period record databases of one user folder. */
class TDBFManager
{
public:
    /** Opens every file of @p Folder named prefix + "*.dat" (any letter case). */
    TDBFManager(const QString &Folder, const QString &FilePrefix);

    /** Period digit and year of a date: "12015" for 3 March 2015. */
    static QString GetSuffix(double D);
    /** True when the file-name part of @p FileName contains @p Suffix. */
    static bool MatchSuffix(const QString &FileName, const QString &Suffix);

    /** Index of the period file of @p D, created (header only) when missing. */
    int GetDBFIndex(double D);
    XMLDB &GetDBF(double D) { return *DBFList[size_t(GetDBFIndex(D))]; }
    /** Commits and frees every period file. */
    void CommitAll();

    QString Folder;
    QString FNPrefix;
    std::vector<std::unique_ptr<XMLDB>> DBFList;

private:
    /**
     * The answer of GetDBFIndex per suffix. Files are only ever appended, so
     * the first file matching a suffix stays the first one.
     */
    QHash<QString, int> m_indexOfSuffix;
};

/** Holder of one dated record, loaded on demand. */
class TDBC
{
public:
    /** @p cDBIndex -1 finds or creates the period file of @p cIDDate. */
    TDBC(TDBFManager &Manager, int32_t cID, double cIDDate, int32_t cDBIndex);

    /** Reads the record unless it is loaded already. */
    void Load();
    /**
     * Completes the record (TDBD::CompleteForSave) and hands its tree to its
     * period file (written at the next commit).
     */
    void Save();
    /** Commits and frees its period file. */
    void Commit();
    /** Releases the loaded record; a later Load reads it again. */
    void FreeDBD() { DBData.reset(); }

    XMLDB &Database() const { return *m_manager->DBFList[size_t(DBIndex)]; }

    int32_t ID;
    double IDDate;
    std::unique_ptr<TDBD> DBData;
    int32_t DBIndex;

private:
    TDBFManager *m_manager;
};

/** The dated-record index of one user folder: the manager and the 23 kind lists. */
class TDatedRecords
{
public:
    /** Opens the period files of @p UserFolder and indexes their records (no record is read). */
    explicit TDatedRecords(const QString &UserFolder);
    /**
     * Commits nothing: CloseDatedRecords commits before the index goes.
     * Destroying an index whose period files hold changes stops the program
     * (see ~XMLDB).
     */
    ~TDatedRecords();

    TDBC *FindDatedRecord(int32_t Kind, double Date) const;
    TDBC *GetDatedRecord(int32_t Kind, double Date);
    TDBC *AddDatedRecord(std::unique_ptr<TDBD> Record, int32_t Kind, double Date);
    void DeleteDatedRecord(int32_t Kind, double Date);
    void CommitAll() { m_manager.CommitAll(); }

    /** The holders of a kind, oldest first; empty for codes outside the index. */
    const std::vector<std::unique_ptr<TDBC>> &List(int32_t Kind) const;
    TDBFManager &Manager() { return m_manager; }

    /** The loaded record of a holder as its kind, loading it when needed. */
    template <class T>
    static T *As(TDBC *holder)
    {
        if (!holder)
            return nullptr;
        holder->Load();
        return dynamic_cast<T *>(holder->DBData.get());
    }

private:
    static bool InIndex(int32_t Kind) { return Kind >= FirstDatedKind && Kind <= LastDatedKind; }
    std::vector<std::unique_ptr<TDBC>> &ListOf(int32_t Kind) { return m_lists[size_t(Kind - FirstDatedKind)]; }
    qsizetype Search(int32_t Kind, double Date) const;

    TDBFManager m_manager;
    std::array<std::vector<std::unique_ptr<TDBC>>, DatedKindCount> m_lists;
};

// The index of the logged-in user.

/** At login: builds the index over the user folder's period files. */
void OpenDatedRecords(const QString &UserFolder);
/** At logoff: commits every period file and releases the index. */
void CloseDatedRecords();
/** The logged-in user's index; EInternalError when nobody is logged in. */
TDatedRecords &DatedRecords();
bool DatedRecordsOpen();

TDBC *FindDatedRecord(int32_t Kind, double Date);
TDBC *GetDatedRecord(int32_t Kind, double Date);
TDBC *AddDatedRecord(std::unique_ptr<TDBD> Record, int32_t Kind, double Date);
void DeleteDatedRecord(int32_t Kind, double Date);
void CommitAll();

} // namespace korvane
