// No label of a figure covers another label or a drawn mark: the Smith
// chart as vantorel-report draws it (the page's panel shows the same SVG),
// and the line in motion as the figures module lays it out for the page and
// the report's GIF. Each label's glyph box is measured in the browser from
// its font (canvas measureText's ink bounds), each mark sampled along its
// outline (getPointAtLength), over a table of loads and every way to match.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { STAGE, openPage, report, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();

// Above and below Z0, both signs of reactance, near the rim, near the
// centre, and loads whose solutions fall near the chart's own labels.
const LOADS = [
  ["50", "100+j50"], ["50", "60-j80"], ["50", "25-j25"], ["50", "200"], ["50", "10"], ["75", "30.5-j40"],
  ["50", "49+j1"], ["50", "5+j200"], ["50", "1-j3"], ["600", "3.5+j1200.25"], ["50", "150-j1"],
];
const METHODS = ["", "stub", "series-stub", "quarter-wave"];

// In the page: every <text>'s ink box and every mark's outline points in the
// SVG shown in `host`, and where labels overlap one another, a mark, or
// leave the drawing. marks: CSS selectors of what labels must keep off.
function findOverlaps([markSelectors, slack]) {
  const svg = document.querySelector("#host svg");
  const view = svg.viewBox.baseVal;
  const context = document.createElement("canvas").getContext("2d");
  const labels = [];
  for (const node of svg.querySelectorAll("text")) {
    if (node.textContent.trim() === "") continue;
    const style = getComputedStyle(node);
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const anchor = node.getAttribute("text-anchor") ?? style.textAnchor;
    context.textAlign = anchor === "middle" ? "center" : anchor === "end" ? "right" : "left";
    const m = context.measureText(node.textContent);
    const x = Number(node.getAttribute("x"));
    const y = Number(node.getAttribute("y"));
    labels.push({
      text: node.textContent,
      box: [x - m.actualBoundingBoxLeft, y - m.actualBoundingBoxAscent, x + m.actualBoundingBoxRight, y + m.actualBoundingBoxDescent],
      own: node.closest("[data-mark]")?.dataset.mark ?? node.id,
    });
  }
  const inside = (b, px, py, pad) => px > b[0] - pad && px < b[2] + pad && py > b[1] - pad && py < b[3] + pad;
  const found = [];
  for (const [i, a] of labels.entries()) {
    const b = a.box;
    if (b[0] < view.x - slack || b[1] < view.y - slack || b[2] > view.x + view.width + slack || b[3] > view.y + view.height + slack)
      found.push(`"${a.text}" leaves the drawing`);
    for (const other of labels.slice(i + 1)) {
      const c = other.box;
      if (b[0] < c[2] - slack && c[0] < b[2] - slack && b[1] < c[3] - slack && c[1] < b[3] - slack)
        found.push(`"${a.text}" over "${other.text}"`);
    }
  }
  for (const selector of markSelectors) {
    for (const mark of svg.querySelectorAll(selector)) {
      const width = Number(getComputedStyle(mark).strokeWidth.replace("px", "")) || 1;
      const length = mark.getTotalLength();
      const points = [];
      for (let at = 0; at <= length; at += 1) points.push(mark.getPointAtLength(at));
      if (mark.tagName === "circle" && getComputedStyle(mark).fill !== "none")
        points.push({ x: mark.cx.baseVal.value, y: mark.cy.baseVal.value });
      for (const label of labels) {
        if (label.own && mark.id && label.own === mark.id) continue;
        if (points.some((p) => inside(label.box, p.x, p.y, width / 2 - slack)))
          found.push(`"${label.text}" over ${mark.tagName}#${mark.id || mark.getAttribute("class") || "?"}`);
      }
    }
  }
  return [...new Set(found)];
}

// The chart's marks that labels must keep off: the rim and its scale, the
// VSWR circle, the points and the load's ring, and the match's paths and
// markers. The grid's own circles run under the labels' halos by design.
const CHART_MARKS = ["#chart", "#wtg-scale path", "#vswr-circle", "#load", "#points circle", "#match > *"];

// The line in motion's marks; the figure's dashed position lines are
// marks too (id-less lines).
const LINE_MARKS = ["line", "polyline", "circle"];

// The line in motion's layouts: the GIF's text, the page's narrow figure,
// and the projector view's (the voltage band alone) at 1024 x 768 to
// 1920 x 1080: 24 units, and with Larger text 28 to 29, whose legends take
// two rows a band; 31 beyond them.
const LINE_LAYOUTS = [
  [12, false, false],
  [19, true, false],
  [24, true, false],
  [24, true, true],
  [28, true, true],
  [29, true, true],
  [31, true, true],
];

async function showSvg(page, svg) {
  await page.evaluate((text) => {
    document.getElementById("host").innerHTML = text;
  }, svg);
}

describe("labels clear of each other and of the marks", () => {
  test("the Smith chart, every load and every method, with and without contrast", async () => {
    const { context, page } = await openPage(env.browser, null);
    try {
      await page.setContent('<div id="host"></div>');
      const problems = [];
      for (const [z0, load] of LOADS) {
        for (const method of METHODS) {
          for (const contrast of [false, true]) {
            const args = ["--z0", z0, "--load", load, "--smith", "-"];
            if (method) args.push("--match", method);
            if (contrast) args.push("--contrast");
            await showSvg(page, report(args));
            for (const found of await page.evaluate(findOverlaps, [CHART_MARKS, 0.5]))
              problems.push(`Z0 ${z0}, ${load}, ${method || "no match"}${contrast ? ", contrast" : ""}: ${found}`);
          }
        }
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("the line in motion, still and moving, at the GIF's text, the page's larger text and the projector's", async () => {
    const { context, page } = await openPage(env.browser, `${env.site.url}?z0=50&load=60-j80`);
    try {
      await waitForStage(page, STAGE.result, 1);
      await page.waitForFunction(() => window.vantorel?.features.line?.animation);
      await page.evaluate((source) => {
        window.__findOverlaps = new Function(`return (${source})`)();
        const host = document.createElement("div");
        host.id = "host";
        document.body.appendChild(host);
      }, findOverlaps.toString());
      const problems = [];
      for (const [z0, load] of LOADS) {
        for (const method of METHODS) {
          for (const solution of method ? [1, 2] : [1]) {
            for (const [font, stacked, voltageOnly] of LINE_LAYOUTS) {
              const found = await page.evaluate(
                async ([args, font, stacked, voltageOnly, marks]) => {
                  const figures = await window.vantorel.features.line.animation.figures();
                  const [method, z0, load, solution] = args;
                  const exact = JSON.parse(figures.ccall("page_link_line", "string", ["number", "string"], [Number(z0), load]));
                  const line = JSON.parse(figures.ccall("line_exact_json", "string", ["number", "number", "number", "number"], [Number(z0), exact.exact.kind, exact.exact.r, exact.exact.x]));
                  const g = line.exact.gamma;
                  const gamma = [g[0] * Math.cos((g[1] * Math.PI) / 180), g[0] * Math.sin((g[1] * Math.PI) / 180)];
                  let wave = { kind: 0, distance: 0, ratio: 1 };
                  if (method) {
                    const told = JSON.parse(figures.ccall("line_match_json", "string", ["string", "number", "string", "number"], [method, Number(z0), load, solution]));
                    if (told.outcome === "solved") wave = told.wave;
                  }
                  const figure = JSON.parse(
                    figures.ccall(
                      "line_animation_json",
                      "string",
                      ["number", "number", "number", "number", "number", "number", "number", "number"],
                      [gamma[0], gamma[1], 6, font, (stacked ? 1 : 0) | (voltageOnly ? 2 : 0), wave.kind, wave.distance, wave.ratio]
                    )
                  );
                  const NS = "http://www.w3.org/2000/svg";
                  const out = [];
                  for (const frame of figure.frames) {
                    const svg = document.createElementNS(NS, "svg");
                    svg.setAttribute("viewBox", `0 0 ${figure.width} ${figure.height}`);
                    svg.setAttribute("width", figure.width);
                    svg.setAttribute("height", figure.height);
                    svg.setAttribute("font-family", "sans-serif");
                    svg.setAttribute("font-size", figure.font);
                    for (const m of [...figure.still, ...frame]) {
                      let node;
                      if (m.k === "t") {
                        node = document.createElementNS(NS, "text");
                        node.setAttribute("x", m.p[0]);
                        node.setAttribute("y", m.p[1]);
                        node.setAttribute("text-anchor", m.a);
                        node.textContent = m.s;
                      } else if (m.k === "d") {
                        node = document.createElementNS(NS, "circle");
                        node.setAttribute("cx", m.p[0]);
                        node.setAttribute("cy", m.p[1]);
                        node.setAttribute("r", m.w);
                        node.setAttribute("fill", m.c);
                      } else {
                        node = document.createElementNS(NS, m.k === "l" ? "line" : "polyline");
                        if (m.k === "l") {
                          for (const [i, name] of ["x1", "y1", "x2", "y2"].entries()) node.setAttribute(name, m.p[i]);
                        } else {
                          const points = [];
                          for (let i = 0; i < m.p.length; i += 2) points.push(`${m.p[i]},${m.p[i + 1]}`);
                          node.setAttribute("points", points.join(" "));
                        }
                        node.setAttribute("fill", "none");
                        node.setAttribute("stroke", m.c);
                        node.setAttribute("stroke-width", m.w);
                      }
                      if (m.id) node.id = m.id;
                      svg.appendChild(node);
                    }
                    document.getElementById("host").replaceChildren(svg);
                    out.push(...window.__findOverlaps([marks, 0.5]));
                  }
                  return [...new Set(out)];
                },
                [[method, z0, load, solution], font, stacked, voltageOnly, LINE_MARKS]
              );
              for (const f of found)
                problems.push(`Z0 ${z0}, ${load}, ${method || "no match"} ${solution}, text ${font}${stacked ? " stacked" : ""}${voltageOnly ? " voltage only" : ""}: ${f}`);
            }
          }
        }
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
