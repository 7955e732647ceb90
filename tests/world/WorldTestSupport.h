#ifndef QS_WORLD_TEST_SUPPORT_H
#define QS_WORLD_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorldTest.h"
#include "core/Box.h"
#include "core/Event.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/Vector.h"
#include "world/EventCollision.h"
#include "world/Object.h"
#include "world/WorldManager.h"

// Shared pieces of the world tests: a started world of 80 x 24 cells, and objects that
// write what happens to them into one journal, so orders across objects can be checked.
namespace worldtest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

/// An object that journals its events ("name:type", collisions as "name:collision:other"),
/// its draws ("name:draw") and its destruction ("name:deleted").
class Probe : public qs::Object {
public:
    explicit Probe(std::string init_name, qs::Vector where = qs::Vector(1, 1)) : name(init_name) {
        setPosition(where);
    }
    ~Probe() override { journal().push_back(name + ":deleted"); }

    int eventHandler(const qs::Event* p_event) override {
        std::string entry = name + ":" + p_event->getType();
        if (auto p_c = dynamic_cast<const qs::EventCollision*>(p_event)) {
            Probe* p_other = dynamic_cast<Probe*>(p_c->getObject1() == this ? p_c->getObject2()
                                                                            : p_c->getObject1());
            entry = name + ":collision:" + (p_other ? p_other->name : "?");
        }
        journal().push_back(entry);
        qs::Object::eventHandler(p_event);
        return 1;
    }

    int draw() override {
        journal().push_back(name + ":draw");
        return qs::Object::draw();
    }

    std::string name;
};

/// Names of the probes of a list, in list order.
inline std::vector<std::string> names(const qs::ObjectList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); i++) {
        Probe* p = dynamic_cast<Probe*>(list[i]);
        out.push_back(p ? p->name : "#" + std::to_string(list[i]->getId()));
    }
    return out;
}

using qstest::countLine;
using qstest::logNow;

/// A started world with an 80 x 24 boundary and view, and an empty journal.
class WorldTest : public qstest::WorldTest {
protected:
    void SetUp() override {
        journal().clear();
        qstest::WorldTest::SetUp();
    }

    qs::SceneGraph& graph() { return qs::WorldManager::getInstance().getSceneGraph(); }
};

} // namespace worldtest

#endif
