#include "Views/Shell/ApplicationIcon.h"

#include "Shell/DesktopEntryExec.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QMap>
#include <QPainter>

#include <optional>

namespace corvane {

namespace {

// The bundle's files of the icon in an icon theme's layout, by size: "<edge>x<edge>/apps/<name>.png".
QMap<int, QString> bundledFiles(const QString& resourcePath) {
    QMap<int, QString> files;
    QDirIterator it(resourcePath + QStringLiteral("/icons"), {desktopIconName + QStringLiteral(".png")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString sizeFolder = QFileInfo(QFileInfo(file).path()).path();
        const QStringList edges = QFileInfo(sizeFolder).fileName().split(QLatin1Char('x'));
        bool isNumber = false;
        const int edge = edges.value(0).toInt(&isNumber);
        if (edges.size() == 2 && isNumber && edge > 0 && edges[1] == edges[0])
            files.insert(edge, file);
    }
    return files;
}

// The bundle's drawings of the icon, one file per size, each read only when that size is asked for.
// Read all at once, as QIcon::addFile does, they cost a start a megabyte of pixmaps and a pool of
// threads converting them, for an icon that the desktop mostly takes from the theme or the entry.
// The folder is looked through only when the icon is first asked about: a desktop that names the
// window's icon from its entry never asks.
class BundledIconEngine : public QIconEngine {
public:
    explicit BundledIconEngine(QString resourcePath) : m_resourcePath(std::move(resourcePath)) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int edge : files().keys())
            sizes.append(QSize(edge, edge));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files().isEmpty())
            return {};
        const int edge = std::min(fileEdge(size), std::min(size.width(), size.height()));
        return QSize(edge, edge);
    }

    // The smallest drawing at least as large as asked for (else the largest), scaled to fit.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files().isEmpty() || size.isEmpty())
            return {};
        QImageReader reader(files().value(fileEdge(size)));
        QImage image = reader.read();
        if (image.isNull())
            return {};
        if (image.width() > size.width() || image.height() > size.height())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    QIconEngine* clone() const override {
        auto* copy = new BundledIconEngine(m_resourcePath);
        copy->m_files = m_files;
        return copy;
    }
    QString key() const override { return QStringLiteral("BundledIconEngine"); }
    bool isNull() override { return files().isEmpty(); }

private:
    const QMap<int, QString>& files() {
        if (!m_files)
            m_files = bundledFiles(m_resourcePath);
        return *m_files;
    }

    // The edge of the file to draw the size from; there is at least one file.
    int fileEdge(const QSize& size) {
        const QMap<int, QString>& all = files();
        const auto at = all.lowerBound(std::max(size.width(), size.height()));
        return at != all.cend() ? at.key() : all.lastKey();
    }

    QString m_resourcePath;
    std::optional<QMap<int, QString>> m_files; // by the edge of the square each is drawn in
};

} // namespace

QIcon applicationIcon(const QString& resourcePath) {
    return QIcon::fromTheme(desktopIconName, QIcon(new BundledIconEngine(resourcePath)));
}

} // namespace corvane
