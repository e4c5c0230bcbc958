#pragma once

#include <QWidget>

namespace corvane {

class AppModel;
class PlainButton;
class Text;
struct SuspectWiFiContent;

// The coral warning that the current Wi-Fi only looks like a trusted one, with the ways out:
// connect, trust it with its present router, or dismiss the warning.
class SuspectWiFiCard : public QWidget {
    Q_OBJECT
public:
    SuspectWiFiCard(AppModel& model, const SuspectWiFiContent& content, QWidget* parent = nullptr);

    void setContent(const SuspectWiFiContent& content);

    Text* title() const { return m_title; }
    Text* body() const { return m_body; }

    static constexpr int kSpacing = 10;
    static constexpr int kTextSpacing = 4;
    static constexpr int kButtonSpacing = 14;
    static constexpr int kInset = 14;
    static constexpr qreal kRadius = 12;
    static constexpr qreal kFillOpacity = 0.7;
    static constexpr qreal kBorderOpacity = 0.3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Text* m_title;
    Text* m_body;
    PlainButton* m_connect;
    PlainButton* m_trust;
};

} // namespace corvane
