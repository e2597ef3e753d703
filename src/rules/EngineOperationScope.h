#pragma once

#include "rules/Engine.h"

namespace Tavrel::Core {

// Held by every operation that shares the scratch: the outermost one clears it on entry, so nested
// operations may reuse what an earlier check of the same operation found.
class Engine::OperationScope {
public:
    explicit OperationScope(Engine& engine) : engine_(engine) {
        if (engine_.operationDepth_++ == 0) {
            engine_.levelAtVersion_.reset();
            engine_.badgesSettledAtVersion_.reset();
        }
    }
    ~OperationScope() { --engine_.operationDepth_; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    Engine& engine_;
};

}  // namespace Tavrel::Core
