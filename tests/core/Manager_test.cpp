/*
 * Checks how a Manager records interest in event types and delivers an event to the registered
 * objects. TestManager supplies the rule for valid types, and each Listener adds itself to the
 * fixture's calls vector when its handler runs. The tests then compare the result of onEvent()
 * with the length and order of that vector. The fixture starts the log and the world before
 * objects are made, and deletes the objects before the world stops. A last case checks the default
 * types and step counts of the events themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestSupport.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/Manager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

// A manager that takes every type but one, so dispatch can be tested on its own.
class TestManager : public qs::Manager {
public:
    // The type set here is the name that appears in messages such as
    // "Manager(TestManager)::onEvent()".
    TestManager() { setType("TestManager"); }
    bool isValid(std::string event_type) const override { return event_type != "refused"; }
};

// Records who was called; an optional action runs inside the handler.
class Listener : public qs::Object {
public:
    // The vector is held by reference, so it has to outlive the listener; the fixture ensures this
    // by deleting listeners in TearDown(), before its own members go.
    explicit Listener(std::vector<Listener*>& calls) : calls(calls) {}
    int eventHandler(const qs::Event*) override {
        // Recorded before the action runs, so the order of calls stays right even if the action
        // changes registrations.
        calls.push_back(this);
        // An empty std::function tests false; calling it would throw.
        if (action) action();
        // Each handler returns 1, so the expected onEvent() results equal the number of handlers
        // called.
        return 1;
    }
    std::function<void()> action;

private:
    std::vector<Listener*>& calls;
};

class ManagerTest : public testing::Test {
protected:
    // The world keeps the objects' activity; the tests own and delete the objects.
    void SetUp() override {
        qs::LogManager::getInstance().startUp();
        qs::WorldManager::getInstance().startUp();
    }
    void TearDown() override {
        // Deleted while the world that keeps their activity is still running.
        for (Listener* p : owned) delete p;
        qs::WorldManager::getInstance().shutDown();
    }
    Listener* make() {
        // The fixture keeps the pointer and deletes it in TearDown(), so a test must not delete
        // what make() returns.
        owned.push_back(new Listener(calls));
        return owned.back();
    }
    std::vector<std::string> log() {
        // The log is still open here, so buffered lines have to be flushed before the file is
        // read.
        qs::LogManager::getInstance().flush();
        return qstest::logMessages();
    }

    TestManager manager;
    std::vector<Listener*> calls;
    std::vector<Listener*> owned;
    qs::Event event_a = [] {
        qs::Event e;
        e.setType("a");
        return e;
    }();
};

TEST_F(ManagerTest, DispatchesToActiveObjectsInOrder) {
    Listener *x = make(), *y = make(), *z = make();
    ASSERT_EQ(manager.registerInterest(x, "a"), 0);
    ASSERT_EQ(manager.registerInterest(y, "a"), 0);
    ASSERT_EQ(manager.registerInterest(z, "a"), 0);
    // y is now on the list twice: x, y, z, y. While it is inactive both entries are passed over,
    // which leaves two calls.
    ASSERT_EQ(manager.registerInterest(y, "a"), 0);
    y->setActive(false);
    EXPECT_EQ(manager.onEvent(&event_a), 2);
    EXPECT_EQ(calls, (std::vector<Listener*>{x, z}));

    calls.clear();
    y->setActive(true);
    EXPECT_EQ(manager.onEvent(&event_a), 4) << "a duplicate registration is called twice";
    EXPECT_EQ(calls, (std::vector<Listener*>{x, y, z, y}));

    calls.clear();
    // Removes just the first y, so x, y, z, y becomes x, z, y.
    ASSERT_EQ(manager.unregisterInterest(y, "a"), 0);
    EXPECT_EQ(manager.onEvent(&event_a), 3);
    EXPECT_EQ(calls, (std::vector<Listener*>{x, z, y}));

    qs::Event other;
    other.setType("b");
    EXPECT_EQ(manager.onEvent(&other), 0) << "a valid type nobody registered for";
}

TEST_F(ManagerTest, RefusalsAndMessages) {
    Listener* x = make();
    EXPECT_EQ(manager.registerInterest(x, "refused"), -1);
    qs::LogManager::getInstance().setLogLevel(1);
    // isValid() accepts "qs-undefined", so the 0 for an event without a type comes from a check of
    // its own, with its own message.
    qs::Event undefined;
    EXPECT_EQ(manager.onEvent(&undefined), 0);
    qs::Event refused;
    refused.setType("refused");
    EXPECT_EQ(manager.onEvent(&refused), 0);
    EXPECT_EQ(manager.unregisterInterest(x, "a"), -1) << "no slot for the type";
    ASSERT_EQ(manager.registerInterest(x, "a"), 0);
    // The slot for "a" exists this time, but the new listener is not in it: a different route to
    // -1 than the line before.
    EXPECT_EQ(manager.unregisterInterest(make(), "a"), -1) << "not on the list";

    std::vector<std::string> lines = log();
    EXPECT_TRUE(qstest::hasLine(
        lines,
        "Manager(TestManager)::registerInterest(): Event 'refused' not valid for this Manager"));
    EXPECT_TRUE(qstest::hasLine(
        lines, "Manager(TestManager)::onEvent(): Warning! Event type qs-undefined is undefined."));
    EXPECT_TRUE(qstest::hasLine(
        lines, "Manager(TestManager)::onEvent(): Error! Event type refused not valid."));
}

TEST_F(ManagerTest, SlotsCloseAndMoveDown) {
    Listener *x = make(), *y = make();
    ASSERT_EQ(manager.registerInterest(x, "a"), 0);
    ASSERT_EQ(manager.registerInterest(y, "b"), 0);
    ASSERT_EQ(manager.registerInterest(x, "c"), 0);
    // x was the only object for "a", so the slot closes and those behind it move down. Types and
    // object lists must move together; otherwise "b" or "c" would reach the wrong list or none.
    ASSERT_EQ(manager.unregisterInterest(x, "a"), 0);
    qs::Event b, c;
    b.setType("b");
    c.setType("c");
    EXPECT_EQ(manager.onEvent(&b), 1);
    EXPECT_EQ(manager.onEvent(&c), 1);
    EXPECT_EQ(calls, (std::vector<Listener*>{y, x}));
    EXPECT_EQ(manager.onEvent(&event_a), 0);
}

TEST_F(ManagerTest, HundredEventTypes) {
    Listener* x = make();
    for (int i = 0; i < qs::MAX_EVENT_TYPES; i++)
        ASSERT_EQ(manager.registerInterest(x, "type" + std::to_string(i)), 0);
    EXPECT_EQ(manager.registerInterest(x, "one too many"), -1);
    EXPECT_EQ(manager.registerInterest(make(), "type42"), 0) << "a type in use still takes objects";
    // "type0" has a single object, so removing it frees a slot for a new type. Doing the same for
    // "type42" would not, as two objects are registered there.
    ASSERT_EQ(manager.unregisterInterest(x, "type0"), 0);
    EXPECT_EQ(manager.registerInterest(x, "now it fits"), 0);
}

TEST_F(ManagerTest, HandlersChangeInterestDuringDelivery) {
    Listener *x = make(), *y = make(), *late = make();
    ASSERT_EQ(manager.registerInterest(x, "a"), 0);
    ASSERT_EQ(manager.registerInterest(y, "a"), 0);
    x->action = [&] {
        manager.unregisterInterest(y, "a");
        manager.registerInterest(late, "a");
    };
    EXPECT_EQ(manager.onEvent(&event_a), 2);
    EXPECT_EQ(calls, (std::vector<Listener*>{x, y}))
        << "the delivery walks the list as it was when it began";
    calls.clear();
    // Without this the next event would run the action again and register late a second time.
    x->action = nullptr;
    EXPECT_EQ(manager.onEvent(&event_a), 2);
    EXPECT_EQ(calls, (std::vector<Listener*>{x, late}));
}

TEST_F(ManagerTest, ReRegisteringDuringDeliveryWaitsForTheNextEvent) {
    // The only listener leaves (closing the slot) and comes back (opening a new one): the
    // delivery in progress must not reach it again through the new slot.
    Listener *x = make(), *y = make();
    ASSERT_EQ(manager.registerInterest(x, "a"), 0);
    // Interest in "b" places a slot behind that of "a". When "a" closes, "b" moves down and the
    // new "a" lands behind it, at a position that a loop over the live slots would still have
    // ahead of it.
    ASSERT_EQ(manager.registerInterest(y, "b"), 0);
    x->action = [&] {
        manager.unregisterInterest(x, "a");
        manager.registerInterest(x, "a");
    };
    EXPECT_EQ(manager.onEvent(&event_a), 1);
    EXPECT_EQ(calls, (std::vector<Listener*>{x}));
    x->action = nullptr;
    calls.clear();
    EXPECT_EQ(manager.onEvent(&event_a), 1);
    EXPECT_EQ(calls, (std::vector<Listener*>{x}));
}

TEST_F(ManagerTest, StartAndStopFlags) {
    qs::LogManager::getInstance().setLogLevel(1);
    EXPECT_FALSE(manager.isStarted());
    // Stopping a manager that was never started only logs a warning.
    manager.shutDown();
    EXPECT_EQ(manager.startUp(), 0);
    // A second start also returns 0 with a warning, unlike LogManager, which returns -1. Starts
    // are not counted: one shutDown() is enough to stop it.
    EXPECT_EQ(manager.startUp(), 0);
    EXPECT_TRUE(manager.isStarted());
    manager.shutDown();
    EXPECT_FALSE(manager.isStarted());
    std::vector<std::string> lines = log();
    EXPECT_TRUE(qstest::hasLine(lines, "Manager::shutDown(): Warning! TestManager not started."));
    EXPECT_TRUE(
        qstest::hasLine(lines, "Manager::startUp(): Warning! TestManager already started."));
    EXPECT_EQ(manager.getType(), "TestManager");
}

TEST(Event, TypesOfTheBaseAndTheStep) {
    qs::Event e;
    EXPECT_EQ(e.getType(), "qs-undefined");
    e.setType("custom");
    EXPECT_EQ(e.getType(), "custom");
    qs::EventStep step(7), zero;
    EXPECT_EQ(step.getType(), "qs-step");
    EXPECT_EQ(step.getStepCount(), 7);
    EXPECT_EQ(zero.getStepCount(), 0);
    zero.setStepCount(3);
    EXPECT_EQ(zero.getStepCount(), 3);
}

} // namespace
