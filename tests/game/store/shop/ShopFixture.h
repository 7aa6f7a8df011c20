#pragma once
// A launched game state for the shop: the save on a fresh folder, the currencies, the shipped product and reward
// catalogs, the purchase manager (with no store behind it, so prices are the catalog's defaults), and a panel
// manager under a canvas, on the stepped clock.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/Containers.h"
#include "game/panels/UIManager.h"
#include "game/state/SaveFixture.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/purchase/RewardCatalog.h"
#include "services/core/modules/ModuleRecords.h"

#include <string>
#include <vector>

namespace lorimend::testing {

inline Label& AddLabel(Node& parent, const std::string& name, Vec2 size = {300, 80}) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, size);
  return node.Add<Label>();
}

// A button with a price label, and a second label after it that the price must not land in.
inline Button& AddPriceButton(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {300, 120});
  node.Add<Image>();
  auto& button = node.Add<Button>();
  AddLabel(node, "price");
  AddLabel(node, "caption").SetText(name);
  return button;
}

inline std::string FirstLabelText(const Button& button) {
  const Label* label = button.GetNode().FindInChildren<Label>(true);
  return label ? label->Text() : "(no label)";
}

class ShopFixture : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    StartGame();
  }

  // The boot holders, then the purchase side, then a panel manager with the given templates.
  void StartGame(bool relaunch = false) {
    const Placement placement{.containers = true, .currency = true, .config = CommonRemoteConfig{}};
    save = relaunch ? &Relaunch(placement) : &Launch(placement);
    manager = nullptr;
    Node& root = SceneManager::Get().Active()->Root();
    services::IapCatalog products;
    ASSERT_TRUE(Settings::Read("iap_catalog", products));
    DependencyResolver::Resolve<Containers>()->iapCatalog = std::move(products);
    Node& store = root.AddChild("Store", false);
    ASSERT_TRUE(store.Add<RewardCatalog>().LoadShipped());
    iap = &store.Add<IAPManager>();
    store.SetActive(true);
    frames.Step();
    canvas = &root.AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
  }

  UIManager& AddManager(std::vector<PanelTemplate> templates) {
    Node& node = canvas->AddChild("UIManager", false);
    node.Stretch();
    manager = &node.Add<UIManager>();
    manager->keepAcrossScenes = false;
    manager->panelTemplates = std::move(templates);
    node.SetActive(true);
    return *manager;
  }

  // Records a running subscription period for the product, as a purchase would.
  void Subscribe(std::string_view localId) {
    save->RegisterSubscription(*IapProducts::StoreId(localId), IapProducts::SubDurationDays(localId));
  }

  UserDataManager* save = nullptr;
  IAPManager* iap = nullptr;
  UIManager* manager = nullptr;
  Node* canvas = nullptr;
};

}  // namespace lorimend::testing
