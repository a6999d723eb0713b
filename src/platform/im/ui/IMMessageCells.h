#pragma once
// The kit's own message cells: text, picture, location, and the cell for messages the kit
// cannot decode. Each answers sizeForMessageModel(model, listWidth): the size of its content
// area (the time label is added by the screen).
#include "platform/im/ui/IMMessageBaseCell.h"

class QLabel;

// Reuse identifiers of the kit's cells.
inline const QString IMTextMessageCellIdentifier = QStringLiteral("IMTextMessageCell");
inline const QString IMImageMessageCellIdentifier = QStringLiteral("IMImageMessageCell");
inline const QString IMLocationMessageCellIdentifier = QStringLiteral("IMLocationMessageCell");
inline const QString IMUnknownMessageCellIdentifier = QStringLiteral("IMUnknownMessageCell");

class IMTextMessageCell : public IMMessageCell {
    Q_OBJECT
public:
    static constexpr int kFontSize = 16;
    explicit IMTextMessageCell(const QString& reuseIdentifier = IMTextMessageCellIdentifier, QWidget* parent = nullptr);
    IMTextMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMTextMessageCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;
    QLabel* textLabelView() const { return m_text; }

    static QSize sizeForMessageModel(const IMMessageModel& model, double width);
    // The text as the bubble shows it: escaped, web addresses as links.
    static QString htmlForText(const QString& text, bool outgoing);
    // The web address under `pos` (the text view's coordinates), empty when none.
    QString linkAt(const QPoint& pos) const;

protected:
    QSize bubbleSize(double width) const override;
    // A tap on a web address goes to the link hook, elsewhere to the message hook.
    void bubbleTapped() override;

private:
    static QSize bubbleSizeFor(const IMMessageModel& model, double width);
    QLabel* m_text = nullptr;
};

class IMImageMessageCell : public IMMessageCell {
    Q_OBJECT
public:
    explicit IMImageMessageCell(const QString& reuseIdentifier = IMImageMessageCellIdentifier, QWidget* parent = nullptr);
    IMImageMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMImageMessageCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;
    UIImageView* pictureView() const { return m_picture; }

    static QSize sizeForMessageModel(const IMMessageModel& model, double width);

protected:
    QSize bubbleSize(double width) const override;

private:
    static QSize bubbleSizeFor(const IMMessageModel& model);
    UIImageView* m_picture = nullptr;
};

class IMLocationMessageCell : public IMMessageCell {
    Q_OBJECT
public:
    explicit IMLocationMessageCell(const QString& reuseIdentifier = IMLocationMessageCellIdentifier,
                                   QWidget* parent = nullptr);
    IMLocationMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMLocationMessageCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;
    UILabel* locationNameLabel() const { return m_name; }

    static QSize sizeForMessageModel(const IMMessageModel& model, double width);

protected:
    QSize bubbleSize(double width) const override { return {kWidth, kHeight}; }

private:
    static constexpr int kWidth = 210;
    static constexpr int kHeight = 140;
    UIImageView* m_picture = nullptr;
    UILabel* m_name = nullptr;
};

// A message whose type this version does not know: a grey note in the middle of the list.
class IMUnknownMessageCell : public IMMessageBaseCell {
    Q_OBJECT
public:
    explicit IMUnknownMessageCell(const QString& reuseIdentifier = IMUnknownMessageCellIdentifier,
                                  QWidget* parent = nullptr);
    IMUnknownMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMUnknownMessageCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;
    UILabel* messageLabel() const { return m_label; }

    static QSize sizeForMessageModel(const IMMessageModel& model, double width);
    static QString placeholderText();

private:
    QWidget* m_background = nullptr;
    UILabel* m_label = nullptr;
};
