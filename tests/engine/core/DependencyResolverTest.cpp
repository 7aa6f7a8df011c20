/*
 * Checks a resolver that is used through static calls, so registrations are not tied to an object
 * that a test could own. Each test therefore registers what it resolves. Components are registered
 * by reference and found by their exact type, a mapped type is built from its dependencies, and
 * plain values are handed back as optional copies.
 */
#include "engine/core/DependencyResolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lorimend {
namespace {

class SaveStore : public Object {};
// Keeps the pointer it was built with, so a test can see which store the resolver passed in. It
// does not own the store.
class Wallet : public Object {
 public:
  explicit Wallet(SaveStore* store) : store(store) {}
  SaveStore* store;
};
class SpecialStore : public SaveStore {};

TEST(DependencyResolver, ResolvesTheLatestRegistrationOfTheExactType) {
  SaveStore first, second;
  DependencyResolver::Register(first);
  DependencyResolver::Register(second);
  EXPECT_EQ(DependencyResolver::Resolve<SaveStore>(), &second);

  SpecialStore special;
  DependencyResolver::Register(special);
  EXPECT_EQ(DependencyResolver::Resolve<SaveStore>(), &second);  // never through a base
  EXPECT_EQ(DependencyResolver::Resolve<SpecialStore>(), &special);
}

TEST(DependencyResolver, ADestroyedComponentResolvesToNull) {
  {
    // The inner scope destroys the store before the lookup, so a resolver that kept a plain
    // pointer would return a dangling one.
    auto store = std::make_unique<SaveStore>();
    DependencyResolver::Register(*store);
  }
  EXPECT_EQ(DependencyResolver::Resolve<SaveStore>(), nullptr);
}

TEST(DependencyResolver, MappedTypeIsBuiltOnceFromItsResolvedDependencies) {
  SaveStore store;
  DependencyResolver::Register(store);
  // No Wallet object is given here, only types; the resolver has to make one and pass it the
  // SaveStore registered above.
  DependencyResolver::Register<Wallet, Wallet, SaveStore>();
  Wallet* wallet = DependencyResolver::Resolve<Wallet>();
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->store, &store);
  // The same address comes back, so the second call does not build another wallet.
  EXPECT_EQ(DependencyResolver::Resolve<Wallet>(), wallet);
}

TEST(DependencyResolver, PlainValuesAreCopiesAndUnregisteringTheUnknownIsHarmless) {
  DependencyResolver::Register(std::string("eu-west"));
  EXPECT_EQ(DependencyResolver::ResolveValue<std::string>(), "eu-west");
  DependencyResolver::Unregister<int>();
  DependencyResolver::Unregister<std::string>();
  // A missing value gives an empty optional, which differs from a registered empty string.
  EXPECT_EQ(DependencyResolver::ResolveValue<std::string>(), std::nullopt);
}

}  // namespace
}  // namespace lorimend
