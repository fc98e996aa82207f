#pragma once
// Folders, settings file, window positions and the small routines every window uses.

#include <QDate>
#include <QString>
#include <functional>

class QFontMetricsF;
class QWidget;

namespace store {

extern QString ExeDir;
extern QString ResourcesDir;
extern QString ConfigDir;
extern QString DataDir;
extern QString SettingsFile;
extern QString ProgramName;

// Fixes the folders and the settings path from the executable's path and the
// environment (HOME, Documents), creates the settings folder. Tests call it with a
// temporary HOME.
void initTools(const QString& executablePath);
// $HOME, or the home folder of the user's account record when HOME is not set.
QString HomeDir();

// Empty text (not the default) when section or ident is empty.
QString ReadIniString(const QString& section, const QString& ident, const QString& defaultValue);
// False when the settings file could not be written; the value is then kept, read back
// and written with the next settings write (see platform/ini_file.h). Line breaks
// become blanks.
bool WriteIniString(const QString& section, const QString& ident, const QString& value);
int ReadIniInteger(const QString& section, const QString& ident, int defaultValue);
bool WriteIniInteger(const QString& section, const QString& ident, int value);
// After a failed settings write: the caller's sentence, why the settings file was not
// written (one that could not be read is never written over) and, when a later write
// can still take it, that the change is kept.
QString SettingsNotWrittenMessage(const QString& sentence);

// Stores the normal-state bounds and the state; a minimised window stores nothing.
// False when the settings file could not be written.
bool SaveWindowPos(QWidget* form, const QString& ident);
// False when no position is stored; far-off positions are pulled back.
bool LoadWindowPos(QWidget* form, const QString& ident);

bool IsDate(const QString& s);
// Without metrics the text comes back unchanged.
QString EllipsisText(const QFontMetricsF* metrics, const QString& text, double width);
QString IncludeTrailingSlash(const QString& s);
QString AdjustMobilePath(const QString& s);
bool CopyFileKeepAttr(const QString& src, const QString& dst);
qint64 GetFileSize(const QString& fileName);
void Delay(unsigned ms, bool processMessages);
// Starts in dir when it names a folder; dir becomes the chosen folder.
bool BrowseForFolder(const QString& caption, QString& dir, QWidget* parent = nullptr);
void ShowHelp(const QString& topic, QWidget* parent);
// Opens a file, folder or address with the desktop: one program, one argument.
void OpenURL(const QString& url);
int ThisYear();
int ThisMonth();
int LastYear();
int LastMonth();

// The help window registers itself here; until then ShowHelp shows nothing.
using HelpWindowHandler = std::function<void(const QString& topic, QWidget* parent)>;
void setHelpWindowHandler(HelpWindowHandler handler);
// The archive and settings file ShowHelp chose last.
extern QString HelpFile;
extern QString HelpSettingsFile;

}  // namespace store
