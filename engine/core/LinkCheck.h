// Links are the references an editor would set on a component: its builder hands them over in one
// Wire(Links) call. The links a component cannot work without it names in CheckLinks, and they are
// checked once, when the scene or template that made it has been built: a builder that forgets one
// is told at load, naming the object, the component and the link, instead of the component quietly
// skipping its work later.
#pragma once
#include <string>
#include <vector>

namespace engine {

class LinkCheck {
public:
    // `link` is anything that tells whether it is set: a Ref, a pointer, a Template.
    template <class L> LinkCheck& Require(const char* name, const L& link)
    {
        if (!link) _missing.push_back(name);
        return *this;
    }
    // A list that must hold at least one link, every one of them set.
    template <class List> LinkCheck& RequireEach(const char* name, const List& links)
    {
        bool ok = !links.empty();
        for (const auto& l : links) ok = ok && static_cast<bool>(l);
        if (!ok) _missing.push_back(name);
        return *this;
    }
    const std::vector<std::string>& Missing() const { return _missing; }

private:
    std::vector<std::string> _missing;
};

} // namespace engine
