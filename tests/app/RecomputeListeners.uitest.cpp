// The design panel's notification walk after a recompute.
#include "app/DesignComponent.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kelvo
{
namespace
{

struct Listener final : DesignComponent::Listener
{
    Listener (int idToRecord, std::vector<int>& log) : id (idToRecord), calls (log) {}

    void designChanged (DesignComponent* source) override
    {
        EXPECT_NE (source, nullptr);
        calls.push_back (id);
        if (onCall)
            onCall (source);
    }

    int id;
    std::vector<int>& calls;
    std::function<void (DesignComponent*)> onCall;
};

class RecomputeListeners : public ::testing::Test
{
protected:
    test::ScriptedModal scripted;
    std::vector<int> calls;
    Listener first { 1, calls }, second { 2, calls }, third { 3, calls };
    std::unique_ptr<DesignComponent> panel = std::make_unique<DesignComponent>();
};

TEST_F (RecomputeListeners, LastRegisteredIsToldFirstAndEachListenerOnce)
{
    panel->addListener (&first);
    panel->addListener (&second);
    panel->addListener (&third);
    panel->addListener (&second);   // already registered: ignored

    panel->recompute (false);
    EXPECT_EQ (calls, (std::vector<int> { 3, 2, 1 }));

    calls.clear();
    panel->removeListener (&third);
    panel->recompute (true);
    EXPECT_EQ (calls, (std::vector<int> { 2, 1 }));
}

// The sanitizers fail this test if the walk touches the deleted panel or its
// listener list.
TEST_F (RecomputeListeners, AListenerThatDeletesThePanelEndsTheWalk)
{
    second.onCall = [this] (DesignComponent*) { panel.reset(); };
    panel->addListener (&first);
    panel->addListener (&second);

    panel->recompute (true);

    EXPECT_EQ (panel, nullptr);
    EXPECT_EQ (calls, (std::vector<int> { 2 }));
}

TEST_F (RecomputeListeners, AListenerRemovedDuringTheWalkIsNotCalled)
{
    third.onCall = [this] (DesignComponent* source) { source->removeListener (&second); };
    panel->addListener (&first);
    panel->addListener (&second);
    panel->addListener (&third);

    panel->recompute (false);
    EXPECT_EQ (calls, (std::vector<int> { 3, 1 }));
}

} // namespace
} // namespace kelvo
