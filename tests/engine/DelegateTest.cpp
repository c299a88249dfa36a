/*
 * Fixes what makes two delegates equal and checks that a call reaches its target. Equality runs
 * through a table of cases, each building its two delegates anew, so it must rest on receiver and
 * operation and not on being the same object. The separate tests call members, lambdas, free
 * functions and a virtual method, and look at copies and return values.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Delegate.h"

namespace delegate_test {
namespace {

using Callback = engine::Delegate<void(int)>;

struct Listener {
    std::vector<int> seen;
    void OnValue(int v) { seen.push_back(v); }
    // Stores the negated value, so one vector shows which of the two methods was called.
    void OnOther(int v) { seen.push_back(-v); }
};

struct Base {
    virtual ~Base() = default;
    virtual void Handle(int) {}
};
struct Derived : Base {
    int calls = 0;
    void Handle(int) override { ++calls; }
};

int g_freeCalls = 0;
void FreeA(int) { ++g_freeCalls; }
void FreeB(int) {}

// The same lambda expression each call: one type, so one identity per receiver.
Callback Doubler(const void* receiver, std::vector<int>* out) {
    return Callback::FromLambda(receiver, [out](int v) { out->push_back(2 * v); });
}
Callback Tripler(const void* receiver, std::vector<int>* out) {
    return Callback::FromLambda(receiver, [out](int v) { out->push_back(3 * v); });
}

struct EqualityCase {
    const char* name;
    // Functions that build the delegates, not finished ones: every comparison gets two new
    // objects.
    std::function<Callback()> a, b;
    bool equal;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }

// These live at namespace scope so that the lambdas in the table can name them without capturing,
// and so that their addresses stay valid while the cases run.
Listener g_first, g_second;
std::vector<int> g_out, g_otherOut;

class DelegateEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(DelegateEquality, IdentityIsReceiverAndOperation) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a() == c.b(), c.equal);
    // Compared the other way round too, because equality must not depend on which side a delegate
    // stands.
    EXPECT_EQ(c.b() == c.a(), c.equal);
}

const EqualityCase kEqualityCases[] = {
    {"FreshlyBuiltMemberEqualsRegistered", [] { return Callback(&g_first, &Listener::OnValue); },
     [] { return Callback(&g_first, &Listener::OnValue); }, true},
    {"OtherReceiverDiffers", [] { return Callback(&g_first, &Listener::OnValue); },
     [] { return Callback(&g_second, &Listener::OnValue); }, false},
    {"OtherOperationDiffers", [] { return Callback(&g_first, &Listener::OnValue); },
     [] { return Callback(&g_first, &Listener::OnOther); }, false},
    {"FreeFunctionEqualsItself", [] { return Callback(&FreeA); }, [] { return Callback(&FreeA); }, true},
    {"OtherFreeFunctionDiffers", [] { return Callback(&FreeA); }, [] { return Callback(&FreeB); }, false},
    {"SameLambdaSameReceiver", [] { return Doubler(&g_first, &g_out); }, [] { return Doubler(&g_first, &g_out); },
     true},
    {"SameLambdaOtherCaptureStillSameIdentity", [] { return Doubler(&g_first, &g_out); },
     [] { return Doubler(&g_first, &g_otherOut); }, true},
    {"SameLambdaOtherReceiver", [] { return Doubler(&g_first, &g_out); }, [] { return Doubler(&g_second, &g_out); },
     false},
    {"OtherLambdaSameReceiver", [] { return Doubler(&g_first, &g_out); }, [] { return Tripler(&g_first, &g_out); },
     false},
    {"EmptyEqualsEmpty", [] { return Callback(); }, [] { return Callback(); }, true},
    {"EmptyDiffersFromBound", [] { return Callback(); }, [] { return Callback(&FreeA); }, false},
};

// The case name becomes part of the test name, so names must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Delegate, DelegateEquality, ::testing::ValuesIn(kEqualityCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Delegate, CallsReachTheirTarget) {
    Listener l;
    Callback(&l, &Listener::OnValue)(4);
    Callback(&l, &Listener::OnOther)(5);
    std::vector<int> out;
    Doubler(&l, &out)(7);
    // The counter is global, so it is set back in case another test in this process has called
    // FreeA.
    g_freeCalls = 0;
    // The braces matter: with parentheses this statement would declare a local reference named
    // FreeA and call nothing.
    Callback{&FreeA}(1);
    EXPECT_EQ(l.seen, (std::vector<int>{4, -5}));
    EXPECT_EQ(out, std::vector<int>{14});
    EXPECT_EQ(g_freeCalls, 1);
    EXPECT_FALSE(Callback());
    EXPECT_TRUE(Callback(&FreeA));
}

TEST(Delegate, VirtualOperationDispatchesToTheOverride) {
    Derived d;
    Base* asBase = &d;
    // Bound through the base pointer and the base method, yet the call has to end in the override,
    // which is what counts calls.
    engine::Delegate<void(int)> cb(asBase, &Base::Handle);
    cb(0);
    EXPECT_EQ(d.calls, 1);
    EXPECT_TRUE(cb == engine::Delegate<void(int)>(asBase, &Base::Handle));
}

TEST(Delegate, CopiesKeepIdentityAndTarget) {
    Listener l;
    Callback original(&l, &Listener::OnValue);
    Callback copy = original;
    EXPECT_TRUE(copy == original);
    // Calling through the copy writes to l itself, so the copy shares the original's receiver.
    copy(9);
    EXPECT_EQ(l.seen, std::vector<int>{9});
}

TEST(Delegate, ReturnsTheTargetsResult) {
    struct Adder {
        int base;
        int Add(int v) const { return base + v; }
    } adder{10};
    // Binds a const method that returns a value: 10 held in the receiver plus the argument 5 gives
    // 15.
    engine::Delegate<int(int)> cb(&adder, &Adder::Add);
    EXPECT_EQ(cb(5), 15);
}

}  // namespace
}  // namespace delegate_test
