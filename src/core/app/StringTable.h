// The string table "rs.dat": texts that ship with the program as data (the
// version text, a few captions and messages), looked up by number.
//
// String n is the record with identifier n and date n, enciphered with a pass
// string of its own: the decimal digits of n.
#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace korvane {

/** Kind tag of the string table's record database. */
constexpr int32_t StringTableKind = 654;

/** String numbers the program uses. */
enum TStringId : int32_t {
    sidVersion = 10, ///< shown after "Korvane " in the main window's title label
    sidCurrentPasswordLabel = 17,
    sidNewPasswordLabel = 18,
    sidConfirmPasswordLabel = 19,
    sidWrongCurrentPassword = 20,
    sidPasswordsDiffer = 21,
};

/** The pass string of string @p N. */
QString StringTablePass(int32_t N);

/**
 * Opens the string table of the run (by default "rs.dat" of the shared data
 * folder). A missing file is not created: every lookup then fails as a
 * missing string does. A file of another kind throws EXMLIOError.
 */
void OpenStringTable(const QString &FileName = {});
/** Closes the string table of the run. */
void CloseStringTable();

/**
 * The text of string @p N; EInternalError "bad sid" followed by the number
 * when the table holds no such string.
 */
QString StringTableText(int32_t N);

/**
 * Writes a new string table file holding exactly @p Strings (number to
 * text), replacing any file of that name.
 */
void WriteStringTable(const QString &FileName, const QMap<int32_t, QString> &Strings);

/**
 * Reads the readable source of a string table: one string per line, its
 * number, blanks, then the text up to the end of the line (trailing blanks
 * dropped; "\n" and "\\" stand for a line break and a backslash). Blank lines
 * and lines starting with '#' are skipped. Throws EConvertError naming the
 * line for a malformed or repeated number.
 */
QMap<int32_t, QString> ParseStringTableSource(const QByteArray &Utf8Text);

} // namespace korvane
