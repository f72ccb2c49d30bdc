// The main window built from its description, and its events wired to the handlers.
#include "lookup/language_pairs.h"
#include "ui/form1_description.h"
#include "ui/unit1.h"

#include <algorithm>
#include <vector>

namespace ui {

TForm1* Form1 = nullptr;

// The tray icon watches the form's window, taken through handle() once the base form is built;
// controls are added and events wired only in the body, after it.
TForm1::TForm1(forms::Application& owner)
    : TForm(owner, Form1Window),
      CoolTrayIcon1(handle(), forms::TrayIconSettings{mainIcon_.handle()}) {
    BuildFromDescription();
    WireEvents();
}

// A linear search of a fixed table, remade on each call; an unknown name gives nullptr, and the
// callers below dereference it, so every name in the description must appear here.
forms::Control* TForm1::FieldNamed(std::string_view name) {
    struct Field {
        std::string_view name;
        forms::Control* control;
    };
    const Field fields[] = {
        {"Panel1", &Panel1},           {"Button1", &Button1},   {"ComboBox1", &ComboBox1},
        {"RadioGroup1", &RadioGroup1}, {"Editbox1", &Editbox1}, {"Label1", &Label1},
        {"Button2", &Button2},         {"Button3", &Button3},   {"Button4", &Button4},
        {"Button5", &Button5},         {"Button6", &Button6},   {"Button7", &Button7},
        {"mzGecko", &mzGecko},
    };
    for (const auto& field : fields) {
        if (field.name == name) {
            return field.control;
        }
    }
    return nullptr;
}

void TForm1::BuildFromDescription() {
    // Settings beyond position, text and tab order.
    Button1.Default = true;
    // One list entry per language pair in table order; entry 0 is selected and the radio labels
    // come from pair 0, so both agree at the start.
    for (const auto& pair : lookup::LanguagePairs) {
        ComboBox1.Items.emplace_back(pair.listText);
    }
    ComboBox1.InitialIndex = 0;
    RadioGroup1.Items = {lookup::LanguagePairs[0].direction0Label,
                         lookup::LanguagePairs[0].direction1Label, lookup::AutoLabel};
    RadioGroup1.InitialIndex = lookup::AutoDirection;

    // Children are created in their tab order: the dialog keys follow the
    // order of creation. Containers come before what they hold.
    std::vector<const ControlRow*> rows;
    for (std::size_t i = 0; i < Form1ControlCount; ++i) {
        rows.push_back(&Form1Controls[i]);
    }
    // Only two depths exist: any parent other than the form counts as 1, so containers nested in
    // containers are not ordered after their own parents.
    const auto depth = [](const ControlRow* row) { return row->parent == "Form1" ? 0 : 1; };
    std::stable_sort(rows.begin(), rows.end(), [&](const ControlRow* a, const ControlRow* b) {
        if (depth(a) != depth(b)) {
            return depth(a) < depth(b);
        }
        // The cast turns -1 into the largest unsigned value, so rows without a tab order sort
        // last; orders 2, -1, 0 become 0, 2, -1, and stable_sort keeps the description's order
        // among equal rows.
        const unsigned orderA = static_cast<unsigned>(a->tabOrder); // -1 last
        const unsigned orderB = static_cast<unsigned>(b->tabOrder);
        return orderA < orderB;
    });
    for (const ControlRow* row : rows) {
        // A null container places the control on the form itself.
        forms::Control* container = row->parent == "Form1" ? nullptr : FieldNamed(row->parent);
        AddControl(*FieldNamed(row->name), container, row->placement, row->text);
    }
    // Runs after the loop, once Button1 has its window.
    SetDefaultButton(Button1);
    for (std::size_t i = 0; i < Form1AccessibleNameCount; ++i) {
        const AccessibleRow& row = Form1AccessibleNames[i];
        forms::Control* label = row.labelledBy.empty() ? nullptr : FieldNamed(row.labelledBy);
        // An empty labelledBy means no label, and a null spoken name becomes an empty string.
        SetAccessibleName(*FieldNamed(row.name), row.spokenName ? row.spokenName : L"", label);
    }
}

void TForm1::WireEvents() {
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
    ComboBox1.OnChange = [this](TObject* sender) { ComboBox1Change(sender); };
    Button2.OnClick = [this](TObject* sender) { Button2Click(sender); };
    Button3.OnClick = [this](TObject* sender) { Button3Click(sender); };
    Button4.OnClick = [this](TObject* sender) { Button4Click(sender); };
    Button5.OnClick = [this](TObject* sender) { Button5Click(sender); };
    Button6.OnClick = [this](TObject* sender) { Button6Click(sender); };
    Button7.OnClick = [this](TObject* sender) { Button7Click(sender); };
    // The tray's click passes no sender, so the lambda gives the tray component itself to the
    // handler.
    CoolTrayIcon1.OnClick = [this] { CoolTrayIcon1Click(&CoolTrayIcon1); };
    HotKeyManager1.OnHotKeyPressed = [this](HotKey hotKey, std::uint16_t index) {
        HotKeyManager1HotKeyPressed(hotKey, index);
    };
}

TForm1::~TForm1() {
    // The window and its children go first: the controls and components
    // below serve them.
    DestroyHandle();
}

} // namespace ui
