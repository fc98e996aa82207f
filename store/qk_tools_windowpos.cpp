// Window positions under "Windowpos": "left#top#width#height#state", the bounds
// always those of the normal state.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <limits>

#include "platform/formats.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

namespace store {

namespace {

const QString windowPosSection = QStringLiteral("Windowpos");
constexpr QChar posSeparator = u'#';

enum StoredState { StateNormal = 0, StateMinimised = 1, StateMaximised = 2 };

int fieldOr(const QString& value, int n, int fallback) {
    const auto number = platform::parseInt64(GetToken(posSeparator, value, n));
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return fallback;
    return int(*number);
}

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QSize desktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(1024, 768);
}

}  // namespace

bool SaveWindowPos(QWidget* form, const QString& ident) {
    if (!form)
        return false;
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        return true;  // a minimised window keeps its previous entry
    const int storedState = (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? StateMaximised : StateNormal;
    const QRect bounds = storedState == StateNormal ? form->geometry() : form->normalGeometry();
    const QString value = QStringList{QString::number(bounds.left()), QString::number(bounds.top()),
                                      QString::number(bounds.width()), QString::number(bounds.height()),
                                      QString::number(storedState)}
                              .join(posSeparator);
    return WriteIniString(windowPosSection, ident, value);
}

bool LoadWindowPos(QWidget* form, const QString& ident) {
    if (!form)
        return false;
    const QString value = ReadIniString(windowPosSection, ident, QString());
    if (value.isEmpty())
        return false;

    const int state = fieldOr(value, 5, StateNormal);
    QRect bounds(fieldOr(value, 1, 100), fieldOr(value, 2, 100), fieldOr(value, 3, 800), fieldOr(value, 4, 600));

    // Pull back what a different screen would leave unusable.
    if (bounds.width() > 4000)
        bounds.setWidth(screenSize().width() - 200);
    if (bounds.height() < 100)
        bounds.setHeight(screenSize().height() - 200);
    const QSize desktop = desktopSize();
    if (bounds.left() > desktop.width())
        bounds.moveLeft(100);
    if (bounds.top() > desktop.height())
        bounds.moveTop(100);
    // Qt drops a maximised state when bounds are set; the state is put back after.
    Qt::WindowStates target = form->windowState();
    form->setGeometry(bounds);
    if (state == StateMinimised)
        target |= Qt::WindowMinimized;
    else if (state == StateMaximised)
        target = (target & ~Qt::WindowMinimized) | Qt::WindowMaximized;
    if (form->windowState() != target)
        form->setWindowState(target);
    return true;
}

}  // namespace store
