// The activity test every UI component takes part by, and the destroyed test of a reference that
// outlived its engine object.
#include "Tests/UISystem/UISystemFixture.h"

#include <functional>

namespace UISystemTests
{
TEST_F(UISystemTest, AUIBehaviourIsActiveOnlyEnabledOnAnActiveObjectAndKnowsWhenItIsDestroyed)
{
    const struct
    {
        const char* what;
        std::function<void(PlainGraphic*)> change;
        bool active;
    } cases[] = {
        {"enabled on an active object", [](PlainGraphic*) {}, true},
        {"disabled", [](PlainGraphic* g) { g->set_enabled(false); }, false},
        {"enabled on an inactive object", [](PlainGraphic* g) { g->get_gameObject()->SetActive(false); }, false},
        {"under an inactive parent",
         [](PlainGraphic* g) { g->get_transform()->get_parent()->get_gameObject()->SetActive(false); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        KestoEngine::GameObject* parent = NewObject("Parent");
        auto* graphic = NewGraphic<PlainGraphic>("Graphic", parent, KestoEngine::Vector2(10.0f, 10.0f));
        c.change(graphic);
        EXPECT_EQ(graphic->IsActive(), c.active);
        EXPECT_FALSE(graphic->IsDestroyed());
    }
    auto* doomed = NewGraphic<PlainGraphic>("Doomed", nullptr, KestoEngine::Vector2(10.0f, 10.0f));
    KestoEngine::Object::DestroyImmediate(doomed);
    EXPECT_TRUE(doomed->IsDestroyed()) << "the managed reference outlives its engine object";
}
} // namespace UISystemTests
