#include "game/match/Timedown.h"

#include "engine/ui/Text.h"

void Timedown::Awake() {
    startRoutine(Cal());
}

engine::Routine Timedown::Cal() {
    while (!isover) {
        // A negative length from a scene counts as no time left, never as a count
        // that runs forever.
        if (time <= 0) {
            time = 0;
            if (engine::GameObject* panel = gameoverview.get()) panel->setActive(true);
            isover = true;
            co_await engine::NextFrame{};
            show();
            co_return;
        }
        show();
        co_await engine::WaitForSeconds{1.0f};
        // The results are up (the car was wrecked): the match is over, and the clock
        // stops where it stood instead of running out beneath them.
        if (resultsShown()) {
            if (engine::GameObject* big = Countdown.get()) big->setActive(false);
            co_return;
        }
        time -= 1;
    }
}

bool Timedown::resultsShown() const {
    const engine::GameObject* panel = gameoverview.get();
    return panel && panel->activeInHierarchy();
}

void Timedown::show() {
    if (engine::ui::Text* t = text.get())
        t->text = fmt::format("{:02}:{:02}", time / 60, time % 60);
    if (time > 10) return;
    if (engine::GameObject* big = Countdown.get()) {
        big->setActive(true);
        if (auto* t = big->getComponent<engine::ui::Text>()) t->text = fmt::format("{}", time);
    }
}

void Timedown::reflect(engine::Fields& f) {
    f.add("text", text)
        .add("time", time)
        .add("gameoverview", gameoverview)
        .add("Countdown", Countdown);
    f.add("isover", isover);
}
