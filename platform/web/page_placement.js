// Where the page's boxes stand and how large they are, decided as a window
// manager decides it:
// - A box's caption, with its ×, stays within the page's width whatever is
//   dragged, and within the visible part of the page while it is dragged;
//   the page scrolls far enough to show every part of every box; when the
//   browser's window changes, the boxes are placed again.
// - A box that can be resized (the video window) comes wholly into view
//   whenever it is shown. On a small screen (a phone, or a laptop zoomed
//   far) it is shown large, as a phone shows an app: square, as wide as the
//   visible page or as high as it leaves, beside the panel where both fit.
// - A size the program sets is a normal size in CSS pixels; the frames are
//   built at the client area's device pixels, one for each (Form.h).
// - Maximised is the visible page without its scrollbars; a box keeps the
//   place it is restored to while maximised, hidden or in full screen.
// - No box is smaller than its caption needs for its title and buttons.
mergeInto(LibraryManager.library, {
  $OndravaPlacement__deps: ['$OndravaPage'],
  $OndravaPlacement: {
    kSmallScreen: 500,  // a smaller side below this, in CSS pixels, is a phone's
    kMinClientHeight: 32,
    kBeside: 0.6,  // of the smaller side, beside the panel at least, else over it
    kGrab: 48,  // of a caption dragged left, this much beside its buttons stays
    // The visible part of the page in the boxes' coordinates (those of
    // #ondrava-screen), without scrollbars.
    view: function () {
      const origin = OndravaPage.screen().getBoundingClientRect();
      const root = document.documentElement;
      const visual = window.visualViewport;
      const left = visual ? visual.offsetLeft : 0, top = visual ? visual.offsetTop : 0;
      const width = visual ? Math.min(visual.width, root.clientWidth) : root.clientWidth;
      const height = visual ? Math.min(visual.height, root.clientHeight) : root.clientHeight;
      return { left: left - origin.left, top: top - origin.top, width: width, height: height,
               pageWidth: root.clientWidth, pageTop: -(origin.top + window.scrollY),
               // The page as laid out, unzoomed: what a box's size goes by,
               // so that a pinch zoom moves no box and rebuilds nothing.
               layout: { left: -origin.left, top: -origin.top, width: root.clientWidth,
                         height: root.clientHeight } };
    },
    frameWidth: function () { return 2 * OndravaPage.kBorder; },
    frameHeight: function () { return 2 * OndravaPage.kBorder + OndravaPage.kCaption; },
    small: function (view) { return Math.min(view.width, view.height) < OndravaPlacement.kSmallScreen; },
    // The client area's least size: room for the title beside the buttons.
    minimum: function (form) {
      let width = form.minWidth || 0;
      if (form.visible && !form.element.hidden) {
        // The title's own width, not the room its flexible box takes.
        const range = document.createRange();
        range.selectNodeContents(form.title);
        const title = Math.ceil(range.getBoundingClientRect().width);
        const buttons = Math.ceil(form.buttons.getBoundingClientRect().width);
        width = form.minWidth = Math.max(width, title + buttons + 16);
      }
      return { width: width, height: OndravaPlacement.kMinClientHeight };
    },
    // The client area's size in CSS pixels while the box is normal.
    normalClient: function (form) {
      let width = form.setWidth, height = form.setHeight;
      if (form.userWidth !== null) {
        width = form.userWidth;
        height = form.userHeight;
      } else if (form.appSide !== null) {
        width = height = form.appSide;
      }
      const least = OndravaPlacement.minimum(form);
      return { width: Math.max(least.width, width), height: Math.max(least.height, height) };
    },
    // The size a resizable box is shown at, decided when it is shown and
    // when the page's width changes (not while a phone's address bar comes
    // and goes): large on a small screen, else the program's.
    fit: function (form, view) {
      form.appSide = form.sizable && form.userWidth === null && OndravaPlacement.small(view.layout)
                     ? OndravaPlacement.appSide(form, view.layout) : null;
    },
    // A phone's app size: the page's width where the box must cover the
    // panel, else the height it leaves.
    appSide: function (form, view) {
      const high = view.height - OndravaPlacement.frameHeight();
      const wide = view.width - OndravaPlacement.frameWidth();
      const beside = view.left + view.width - OndravaPlacement.othersRight(form, view) -
                     OndravaPlacement.frameWidth();
      const enough = OndravaPlacement.kBeside * Math.min(view.width, view.height);
      return Math.floor(Math.min(high, beside >= enough ? beside : wide));
    },
    // The right edge of the other shown boxes, within the visible page.
    othersRight: function (form, view) {
      let right = view.left;
      for (const other of OndravaPage.forms.values()) {
        if (other === form || !other.visible || other.state !== OndravaCodes.PageFormState.normal || other.full) continue;
        right = Math.max(right, other.left + OndravaPlacement.outer(other).width);
      }
      return Math.min(right, view.left + view.width);
    },
    // The client area as laid out: maximised, normal (full screen is the
    // style sheet's).
    client: function (form) {
      if (form.state === OndravaCodes.PageFormState.filling) {
        const root = document.documentElement;
        return { width: Math.max(0, root.clientWidth - OndravaPlacement.frameWidth()),
                 height: Math.max(0, root.clientHeight - OndravaPlacement.frameHeight()) };
      }
      return OndravaPlacement.normalClient(form);
    },
    // The frame's size while normal, in CSS pixels.
    outer: function (form) {
      const client = OndravaPlacement.normalClient(form);
      return { width: client.width + OndravaPlacement.frameWidth(),
               height: client.height + OndravaPlacement.frameHeight() };
    },
    layout: function (form) {
      const client = OndravaPlacement.client(form);
      form.element.style.left = form.left + 'px';
      form.element.style.top = form.top + 'px';
      form.element.style.width = client.width + 'px';
      form.client.style.width = client.width + 'px';
      form.client.style.height = client.height + 'px';
    },
    // The caption's × within the page's width, some of the caption beside
    // the buttons to take hold of, and the caption below the page's top.
    reach: function (form, view) {
      const width = OndravaPlacement.outer(form).width;
      const right = Math.min(view.pageWidth, Math.max(form.left + width, OndravaPlacement.grabWidth(form)));
      form.left = Math.round(right - width);
      form.top = Math.round(Math.max(form.top, view.pageTop));
    },
    grabWidth: function (form) {
      return Math.ceil(form.buttons.getBoundingClientRect().width) + OndravaPlacement.kGrab;
    },
    // A drag keeps the caption in the visible part of the page, too.
    dragged: function (form, left, top) {
      const view = OndravaPlacement.view();
      const lowest = Math.max(view.pageTop, view.top + view.height - OndravaPage.kCaption);
      form.left = left;
      form.top = Math.min(Math.max(top, view.top), lowest);
      OndravaPlacement.reach(form, view);
      OndravaPlacement.layout(form);
    },
    // The whole box in the visible page: it moves as little as it must, its
    // caption first where the box is higher than the page.
    intoView: function (form, view) {
      const size = OndravaPlacement.outer(form);
      const left = Math.min(form.left, Math.floor(view.left + view.width - size.width));
      form.left = Math.max(left, Math.ceil(view.left));
      const top = Math.min(form.top, Math.floor(view.top + view.height - size.height));
      form.top = Math.max(top, Math.ceil(view.top));
      OndravaPlacement.reach(form, view);
    },
    // A box that is being shown, or that the program moved.
    shown: function (form) {
      const view = OndravaPlacement.view();
      OndravaPlacement.lastWidth = view.pageWidth;
      if (form.state === OndravaCodes.PageFormState.normal && !form.full) {
        OndravaPlacement.fit(form, view);
        if (form.sizable) OndravaPlacement.intoView(form, view);
        else OndravaPlacement.reach(form, view);
      }
      OndravaPlacement.layout(form);
    },
    // The browser's window changed: every box placed again. The video
    // window comes into view again when the page's width changed (a turn
    // of the phone, a window made narrower), not when a phone's address bar
    // comes and goes as the page scrolls.
    lastWidth: 0,
    placeAll: function () {
      const view = OndravaPlacement.view();
      const turned = view.pageWidth !== OndravaPlacement.lastWidth;
      OndravaPlacement.lastWidth = view.pageWidth;
      for (const form of OndravaPage.forms.values()) {
        if (!form.visible) continue;
        if (form.state === OndravaCodes.PageFormState.normal && !form.full) {
          if (form.sizable && form.userWidth === null && turned) {
            OndravaPlacement.fit(form, view);
            OndravaPlacement.intoView(form, view);
          } else {
            OndravaPlacement.reach(form, view);
          }
        }
        OndravaPlacement.layout(form);
      }
    },
    watching: false,
    // Changes of the browser's window, of the page's zoom, and of the
    // device pixels: the media query of a ratio holds for that ratio only,
    // so each change asks for the next one afresh.
    watch: function (sizeChanged) {
      if (OndravaPlacement.watching) return;
      OndravaPlacement.watching = true;
      const changed = function () {
        OndravaPage.guarded(function () {
          if (OndravaPage.ended) return;
          OndravaPlacement.placeAll();
          for (const form of OndravaPage.forms.values()) sizeChanged(form);
        });
      };
      window.addEventListener('resize', changed);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', changed);
      const ratio = function () {
        const query = matchMedia('(resolution: ' + OndravaPage.ratio() + 'dppx)');
        query.addEventListener('change', function () {
          changed();
          ratio();
        }, { once: true });
      };
      ratio();
    },
  },
});
