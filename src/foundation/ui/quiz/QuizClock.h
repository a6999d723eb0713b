#pragma once
// The one repeating timer of a timed question screen. Screens make it with QuizClock::create;
// tests install the manual clock and drive its ticks instead of waiting in real time:
//
//   ManualQuizClock::install();
//   ... open the screen ...
//   ManualQuizClock* clock = ManualQuizClock::latest();
//   clock->fire(60);                 // sixty ticks, each only while the clock runs
//   ManualQuizClock::uninstall();
//
// The quiz's time is the app's time (AppClock): while a test has set AppClock's "now", each
// manual tick moves it on by the tick's interval, so that a screen reading "now" after sixty
// ticks (a lesson's or a night check's window) sees sixty seconds more.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

class QuizClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // The installed factory's clock, else one driven by a QTimer.
    static QuizClock* create(QObject* parent);
    static void setFactory(std::function<QuizClock*(QObject* parent)> factory);

signals:
    void tick();
};

class TimerQuizClock : public QuizClock {
    Q_OBJECT
public:
    explicit TimerQuizClock(QObject* parent = nullptr);
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* m_timer;
};

class ManualQuizClock : public QuizClock {
    Q_OBJECT
public:
    using QuizClock::QuizClock;
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    // Delivers `count` ticks, each only while the clock runs (a tick may stop it); each moves
    // a set AppClock on by the interval first.
    void fire(int count = 1);
    int startCount() const { return m_starts; }
    int stopCount() const { return m_stops; }
    int intervalMs() const { return m_interval; }

    static void install();
    static void uninstall();
    // The clock made last (null once it is gone).
    static ManualQuizClock* latest();

private:
    bool m_active = false;
    int m_starts = 0;
    int m_stops = 0;
    int m_interval = 0;
};
