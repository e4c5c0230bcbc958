// The floor of a program's start: a Qt Widgets program that shows one window of the given size and
// in it, in Qt's own look and default font, the texts the measured program's first frame shows: a
// menu bar with its menus and plain labels at the places of the other texts. With the size alone
// the window is empty. Built as floor_bare_window_request, it also takes an address and sends the one
// request the measured program's start sends (a GET for JSON, through Qt's own network access) once
// its window shows; the plain floor doesn't even load Qt Network.
//
// floor_bare_window <width> <height> [menu <title> | item <entry> | text <x> <y> <text>]...
// floor_bare_window_request <width> <height> [the same]... [get <url>]
// (texts and the address percent-encoded)
#include "../FirstFrameTexts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#ifdef CORVANE_FLOOR_SENDS_REQUEST
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#endif

namespace {

QString decoded(const QString& argument) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(argument.toUtf8()));
}

#ifdef CORVANE_FLOOR_SENDS_REQUEST
void sendRequest(QNetworkAccessManager& network, const QUrl& address) {
    QNetworkRequest request(address);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        reply->readAll();
        reply->deleteLater();
    });
}
#endif

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    if (arguments.size() >= 3)
        window.resize(arguments[1].toInt(), arguments[2].toInt());
    QList<corvane::bench::DrawnMenu> menus;
#ifdef CORVANE_FLOOR_SENDS_REQUEST
    QUrl address;
#endif
    for (qsizetype at = 3; at + 1 < arguments.size(); at += 2) {
        const QString& kind = arguments[at];
        if (kind == QLatin1String("menu")) {
            menus.append({decoded(arguments[at + 1]), {}});
#ifdef CORVANE_FLOOR_SENDS_REQUEST
        } else if (kind == QLatin1String("get")) {
            address = QUrl(decoded(arguments[at + 1]));
#endif
        } else if (kind == QLatin1String("item") && !menus.isEmpty()) {
            menus.last().entries.append(decoded(arguments[at + 1]));
        } else if (kind == QLatin1String("text") && at + 3 < arguments.size()) {
            auto* label = new QLabel(decoded(arguments[at + 3]), &window);
            label->setTextFormat(Qt::PlainText);
            label->adjustSize();
            label->move(arguments[at + 1].toInt(), arguments[at + 2].toInt() - label->fontMetrics().ascent());
            at += 2;
        }
    }
    corvane::bench::addMenuBar(window, menus);
    window.show();
#ifdef CORVANE_FLOOR_SENDS_REQUEST
    QNetworkAccessManager network;
    if (address.isValid())
        QTimer::singleShot(0, &network, [&network, address] { sendRequest(network, address); });
#endif
    return QApplication::exec();
}
