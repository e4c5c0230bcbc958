#pragma once

#include "Kit/Compose/ContentState.h"

#include <QWidget>

#include <functional>

class QStackedLayout;
class QVariantAnimation;

namespace corvane {

class CorvaneVPNButton;
class EmptyCard;
class Text;

// A spinning arc that says something is loading; still in a still picture or without animations.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_angle = 0;
    QVariantAnimation* m_spin;
};

// The four faces of something loaded: a loading indicator, an empty-state card, an error card with
// a retry button, or the caller's content. The page sets the phase (see contentPhase) and the texts.
class StateContainer : public QWidget {
    Q_OBJECT
public:
    StateContainer(const QString& objectName, QWidget* content, const QString& emptyText,
                   const QString& errorText, std::function<void()> retry = {}, QWidget* parent = nullptr);

    void setPhase(ContentPhase phase);
    ContentPhase phase() const { return m_phase; }
    void setEmptyText(const QString& text);
    void setErrorText(const QString& text);

    QWidget* content() const { return m_content; }
    QWidget* current() const;
    CorvaneVPNButton* retryButton() const { return m_retry; }

    // As large as the face shown, not the largest face.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    ContentPhase m_phase = ContentPhase::loading;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    EmptyCard* m_empty;
    QWidget* m_error;
    Text* m_errorText;
    CorvaneVPNButton* m_retry = nullptr;
    QWidget* m_content;
};

} // namespace corvane
