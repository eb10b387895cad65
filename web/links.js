// Links to a line: ?z0=75&load=20-j130&screen=3 opens the program on that
// line. The page answers the title and the questions with the keys a student
// would type, one after another as the program takes them, and pages on with
// Space to the screen asked for. The "Copy link" button gives the link of the
// line shown.
//
//   z0      whole number of ohms, 1 to 32767
//   load    open, short, or R, R+jX, R-jX (R 1 to 32767, X up to 32767 either
//           way), as vantorel-report writes it; a "+" typed into a link
//           arrives as a space and counts as "+"
//   screen  1 to 4
// A bad parameter is named on the page, and the program starts as usual.
"use strict";

(function () {
  const page = window.vantorelPage;
  const notice = document.getElementById("notice");
  const copyButton = document.getElementById("copy-link");
  const linkStatus = document.getElementById("link-status");

  const { STAGE, NARRATE } = page;
  const LIMIT = 32767;

  const KEYS = {
    " ": "Space",
    "\r": "Enter",
    "-": "Minus",
  };
  function keyEvent(c) {
    if (c === "\r") return { key: "Enter", code: "Enter" };
    if (/[0-9]/.test(c)) return { key: c, code: "Digit" + c };
    if (/[a-z]/.test(c)) return { key: c, code: "Key" + c.toUpperCase() };
    return { key: c, code: KEYS[c] };
  }

  function whole(text, low, high) {
    if (!/^\d{1,5}$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? value : null;
  }

  // The parameters, or the reason they cannot be used.
  function parse(search) {
    const params = new URLSearchParams(search);
    const link = { z0: null, load: null, screen: 1, used: false };
    const problems = [];
    for (const [name, raw] of params) {
      const value = raw.trim();
      if (name === "z0") {
        link.z0 = whole(value, 1, LIMIT);
        if (link.z0 === null) problems.push(`z0 “${raw}” is not a whole number of ohms from 1 to ${LIMIT}`);
      } else if (name === "load") {
        link.load = parseLoad(raw);
        if (link.load === null) {
          problems.push(
            `load “${raw}” is not open, short or R+jX with R a whole number from 1 to ${LIMIT} and X from −${LIMIT} to ${LIMIT}`
          );
        }
      } else if (name === "screen") {
        link.screen = whole(value, 1, 4);
        if (link.screen === null) problems.push(`screen “${raw}” is not 1, 2, 3 or 4`);
      } else {
        continue;
      }
      link.used = true;
    }
    return { link, problems };
  }

  function parseLoad(raw) {
    const text = raw.trim().toLowerCase();
    if (text === "open" || text === "short") return { kind: text };
    const found = /^(\d{1,5})(?:([+ -])j(\d{1,5}))?$/.exec(text);
    if (!found) return null;
    const r = whole(found[1], 1, LIMIT);
    const x = found[3] === undefined ? 0 : whole(found[3], 0, LIMIT);
    if (r === null || x === null) return null;
    return { kind: "user", r, x: found[2] === "-" ? -x : x };
  }

  // The keys of the questions for a link's line.
  function questionKeys(link) {
    let keys = link.z0 === null ? "n" : `y${link.z0}\r`;
    const load = link.load;
    if (load === null) keys += "n";
    else if (load.kind === "open") keys += "yo";
    else if (load.kind === "short") keys += "ys";
    else keys += `yu${load.r}\r${load.x === 0 ? "" : load.x}\r`;
    return keys;
  }

  // Sends the link's keys: one for the title, then the questions' keys, one
  // more each time the program tells the page something (each key it takes
  // makes it say something), so the few keys ahead never fill the program's
  // keyboard buffer; then a Space at each result screen before the one asked.
  // A key the student presses ends the link's part.
  function follow(link) {
    let pending = [];
    let active = true;
    let atQuestions = false;
    const send = (c) => page.queueKey(keyEvent(c), false);
    page.onKey(() => (active = false));
    page.onNarrate((told) => {
      if (!active) return;
      if (told.kind === NARRATE.STAGE) {
        atQuestions = told.stage === STAGE.QUESTIONS;
        if (told.stage === STAGE.TITLE) {
          send(" ");
        } else if (atQuestions) {
          pending = [...questionKeys(link)];
        } else if (told.stage === STAGE.RESULT) {
          if (told.screen < link.screen) send(" ");
          else active = false;
          return;
        } else {
          return;
        }
      }
      if (atQuestions && pending.length > 0) send(pending.shift());
    });
  }

  function linkFor(analysis, screen) {
    const url = new URL(window.location.href);
    url.search = "";
    url.hash = "";
    const params = new URLSearchParams({ z0: String(analysis.z0), load: analysis.load });
    if (screen > 1) params.set("screen", String(screen));
    url.search = params.toString();
    return url.href;
  }

  async function copyLink(event) {
    page.refocus(event);
    const { analysis, screen } = window.vantorelPanel.current();
    if (analysis === null) return;
    const href = linkFor(analysis, screen || 1);
    try {
      await navigator.clipboard.writeText(href);
      linkStatus.textContent = "Link copied: " + href;
    } catch {
      // Without clipboard access (a page from disk, say) the link is shown to copy by hand.
      linkStatus.textContent = "Link: " + href;
    }
  }

  const { link, problems } = parse(window.location.search);
  if (problems.length > 0) {
    notice.textContent = `This link cannot be followed: ${problems.join("; ")}. Vantorel starts as usual.`;
    notice.hidden = false;
    page.fit();
  } else if (link.used) {
    follow(link);
  }

  copyButton.addEventListener("click", copyLink);
  page.onNarrate((told) => {
    if (told.kind !== NARRATE.STAGE) return;
    copyButton.disabled = window.vantorelPanel.current().analysis === null;
  });

  window.vantorelLinks = { linkFor };
})();
