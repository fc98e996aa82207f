// Folders of the program, the wait, the folder chooser, help and desktop opening.

#include "store/qk_tools_fmx.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/interaction.h"

namespace store {

QString ExeDir;
QString ResourcesDir;
QString ConfigDir;
QString DataDir;
QString SettingsFile;
QString ProgramName;
QString HelpFile;
QString HelpSettingsFile;

namespace {

HelpWindowHandler& helpWindowHandler() {
    static HelpWindowHandler handler;
    return handler;
}

QString documentsFolder() {
    // Qt follows $HOME (and the desktop's user-dirs file) for the Documents folder;
    // without HOME it would fall back to "/", so the account's home is used instead.
    if (!qEnvironmentVariableIsEmpty("HOME")) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty())
            return documents;
    }
    return IncludeTrailingSlash(HomeDir()) + QStringLiteral("Documents");
}

}  // namespace

QString HomeDir() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
        return QFile::decodeName(account->pw_dir);
    return QString();
}

void initTools(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    ExeDir = executable.absolutePath();
    ProgramName = executable.completeBaseName();
    ResourcesDir = IncludeTrailingSlash(QFileInfo(ExeDir).absolutePath()) + QStringLiteral("Resources");

    const QString home = IncludeTrailingSlash(HomeDir());
    ConfigDir = home + QStringLiteral(".config");
    const QString settingsFolder = ConfigDir + u'/' + ProgramName;
    SettingsFile = settingsFolder + u'/' + ProgramName + QStringLiteral(".cfg");
    DataDir = IncludeTrailingSlash(documentsFolder()) + QStringLiteral("Kolvarent");

    // Not reported here: the first settings write reports a missing folder.
    QDir().mkpath(settingsFolder);
}

QString EllipsisText(const QFontMetricsF* metrics, const QString& text, double width) {
    if (!metrics)
        return text;
    if (metrics->horizontalAdvance(text) <= width - 6)
        return text;
    const QString dots = QStringLiteral("...");
    QString prefix;
    // Stops at the first prefix whose "..." form no longer stays under the limit.
    while (prefix.size() < text.size() && metrics->horizontalAdvance(prefix + dots) < width - 8)
        prefix += text.at(prefix.size());
    return prefix + dots;
}

void Delay(unsigned ms, bool processMessages) {
    platform::waitMilliseconds(ms, processMessages);
}

bool BrowseForFolder(const QString& caption, QString& dir, QWidget* parent) {
    const QString start = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
    const QString chosen = platform::ui().browseForFolder(parent, caption, start);
    if (chosen.isEmpty())
        return false;
    dir = chosen;
    return true;
}

void setHelpWindowHandler(HelpWindowHandler handler) {
    helpWindowHandler() = std::move(handler);
}

void ShowHelp(const QString& topic, QWidget* parent) {
    const QString archiveName = ProgramName + QStringLiteral(".cHelp");
    HelpFile = IncludeTrailingSlash(ResourcesDir) + archiveName;
    if (!QFileInfo::exists(HelpFile))
        HelpFile = IncludeTrailingSlash(ExeDir) + archiveName;
    HelpSettingsFile = SettingsFile;
    if (helpWindowHandler())
        helpWindowHandler()(topic, parent);
}

void OpenURL(const QString& url) {
    platform::ui().openOnDesktop(url);
}

}  // namespace store
